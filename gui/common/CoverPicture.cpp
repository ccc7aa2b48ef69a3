/*
 * Judges a picture file as a cover and words the verdict through the context's texts. Check tests
 * readability, then format, then size, and the first test that fails decides the message.
 */
#include "gui/common/CoverPicture.h"

#include "core/app/AppContext.h"
#include "core/validate/ValidationRules.h"
#include "gui/common/QtText.h"

#include <QImageReader>
#include <QSize>

std::vector<IPrompts::FileFilter> CCoverPicture::Filters(const CAppContext& context)
{
    return {{context.LangText(kPicturesKey), "*.jpg;*.jpeg;*.png"}};
}

QString CCoverPicture::Check(const CAppContext& context, const QString& path)
{
    const auto filled = [&context](int key, std::vector<std::string> values) {
        return Q(CValidationRules::Fill(context.LangText(key), values));
    };
    QImageReader reader(path);
    // The header tells format and size: the picture itself isn't decoded.
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid())
        return filled(kUnreadableKey, {reader.errorString().toStdString()});
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "jpg" && format != "png")
        return Q(context.LangText(kFormatKey));
    // Both bounds count: 1400 x 1400 and 3000 x 3000 fit, 1400 x 1399 doesn't. The width alone is
    // held against the range, as the height must equal it.
    const bool fits = size.width() == size.height() && size.width() >= kMinSide && size.width() <= kMaxSide;
    return filled(fits ? kFitsKey : kSizeKey, {std::to_string(size.width()), std::to_string(size.height())});
}
