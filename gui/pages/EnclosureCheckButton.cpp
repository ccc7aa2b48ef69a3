/*
 * Runs a check of a web address in a thread of its own and brings the result back to the GUI
 * thread. Start takes the address and a writer, opens the dialog and launches the thread, which
 * posts Finished as its last step. Finished joins the thread, lets the writer store what was found
 * and shows the report. A set m_pCheck marks a running check and keeps the button disabled until
 * Stop clears it.
 */
#include "gui/pages/EnclosureCheckButton.h"

#include "core/app/AppContext.h"
#include "core/app/Prompts.h"
#include "core/validate/ValidationRules.h"
#include "gui/common/QtText.h"

#include <QEvent>
#include <QLineEdit>
#include <QProgressDialog>

#include <limits>
#include <utility>
#include <vector>

namespace {

using Failure = CEnclosureCheck::Failure;

int FailureKey(Failure failure)
{
    switch (failure) {
    case Failure::kNotWebAddress:
        return CEnclosureCheckButton::kNotWebAddressKey;
    case Failure::kHostNotFound:
        return CEnclosureCheckButton::kHostNotFoundKey;
    case Failure::kRefused:
        return CEnclosureCheckButton::kRefusedKey;
    case Failure::kTls:
        return CEnclosureCheckButton::kTlsKey;
    case Failure::kTimeout:
        return CEnclosureCheckButton::kTimeoutKey;
    case Failure::kHttpStatus:
        return CEnclosureCheckButton::kStatusKey;
    // These share the general failure text. Finished returns before reporting an aborted check.
    case Failure::kNone:
    case Failure::kAborted:
    case Failure::kOther:
        break;
    }
    return CEnclosureCheckButton::kFailedKey;
}

}  // namespace

CEnclosureCheckButton::CEnclosureCheckButton(
    const CAppContext& context, QLineEdit* address, WriterSource writer, QWidget* parent)
    : QPushButton(parent), m_context(context), m_pAddress(address), m_writerSource(std::move(writer))
{
    ApplyLanguage();
    // A line edit has no signal for being enabled or disabled, so that change is caught as an
    // event.
    m_pAddress->installEventFilter(this);
    connect(m_pAddress, &QLineEdit::textChanged, this, &CEnclosureCheckButton::UpdateEnabled);
    connect(this, &QPushButton::clicked, this, &CEnclosureCheckButton::Start);
    UpdateEnabled();
}

CEnclosureCheckButton::~CEnclosureCheckButton()
{
    // Destroying a joinable std::thread ends the program, and the thread still uses this object.
    // Qt drops a Finished call that is still queued when the object goes.
    Stop();
}

std::string CEnclosureCheckButton::Text(int key) const
{
    return m_context.LangText(key);
}

void CEnclosureCheckButton::ApplyLanguage()
{
    setText(Q(Text(kButtonKey)));
    // The text alone says little to a screen reader: the description says what is checked.
    setAccessibleDescription(Q(Text(kHelpKey)));
}

bool CEnclosureCheckButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pAddress && event->type() == QEvent::EnabledChange)
        UpdateEnabled();
    return QPushButton::eventFilter(watched, event);
}

void CEnclosureCheckButton::UpdateEnabled()
{
    // Trimmed just as in Start, so the button and the check judge the same text.
    setEnabled(!m_pCheck && m_pAddress->isEnabled()
        && CEnclosureCheck::IsWebAddress(m_pAddress->text().trimmed().toStdString()));
}

void CEnclosureCheckButton::Start()
{
    const std::string address = m_pAddress->text().trimmed().toStdString();
    if (m_pCheck || !CEnclosureCheck::IsWebAddress(address))
        return;
    // Fetched before the thread starts, so the result goes where the page pointed at the click. An
    // empty writer ends here with nothing to undo.
    m_writer = m_writerSource();
    if (!m_writer)
        return;
    m_pCheck = std::make_unique<CEnclosureCheck>();
    setEnabled(false);

    // A range from 0 to 0 gives a busy bar without a percentage.
    m_pProgress = new QProgressDialog(
        Q(CValidationRules::Fill(Text(kAskingKey), std::vector {address})), Q(Text(kCancelKey)), 0, 0, window());
    m_pProgress->setWindowTitle(Q(Text(kTitleKey)));
    m_pProgress->setWindowModality(Qt::WindowModal);
    m_pProgress->setAutoClose(false);
    m_pProgress->setAutoReset(false);
    m_pProgress->setMinimumDuration(0);
    // Cancelling ends the check; its thread reports back as aborted and the page stays as it was.
    connect(m_pProgress, &QProgressDialog::canceled, this, [this] {
        if (m_pCheck)
            m_pCheck->Abort();
    });
    m_pProgress->open();

    // The thread gets a plain pointer to the check, valid because Stop resets m_pCheck only after
    // joining. The queued call runs Finished in this object's thread and doesn't wait for it, so
    // it can't deadlock with the join.
    m_thread = std::thread([this, check = m_pCheck.get(), address] {
        CEnclosureCheck::Result result = check->Check(address);
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)] { Finished(result); }, Qt::QueuedConnection);
    });
}

void CEnclosureCheckButton::Stop()
{
    // The order matters: Abort shortens the wait, join ends the last use of the check, and only
    // then may it be freed. With no check running, each step does nothing.
    if (m_pCheck)
        m_pCheck->Abort();
    if (m_thread.joinable())
        m_thread.join();
    m_pCheck.reset();
    if (m_pProgress) {
        // Deletion waits for the event loop, so hide takes the dialog off the screen at once.
        m_pProgress->deleteLater();
        m_pProgress->hide();
        m_pProgress = nullptr;
    }
}

void CEnclosureCheckButton::Finished(const CEnclosureCheck::Result& result)
{
    Stop();
    // Emptied on each path, the aborted one included, so no writer outlives its check.
    Writer writer = std::exchange(m_writer, nullptr);
    UpdateEnabled();
    if (result.m_failure == Failure::kAborted)
        return;
    std::optional<int> length;
    // The writer takes an int: with 32 bits, 2147483647 still passes, while 2147483648 leaves
    // length empty and Report warns about it.
    if (result.m_length && *result.m_length <= std::numeric_limits<int>::max())
        length = static_cast<int>(*result.m_length);
    // One value is enough: a type without a usable length is still written, but a success that
    // names neither writes nothing.
    const bool written = result.Ok() && (length || !result.m_type.empty());
    if (written)
        writer(length, result.m_type);
    if (m_context.m_pPrompts)
        m_context.m_pPrompts->Message(Report(result, written), result.Ok() ? IPrompts::Information : IPrompts::Warning);
}

std::string CEnclosureCheckButton::Report(const CEnclosureCheck::Result& result, bool written) const
{
    const auto filled = [this](int key, const std::string& value) {
        return CValidationRules::Fill(Text(key), std::vector {value});
    };
    if (!result.Ok()) {
        std::string text = result.m_failure == Failure::kHttpStatus
            ? filled(kStatusKey, std::to_string(result.m_status))
            : Text(FailureKey(result.m_failure));
        if (!result.m_error.empty())
            text += "\n\n" + result.m_error;
        return text;
    }
    std::vector<std::string> lines;
    lines.push_back(result.m_length ? filled(kLengthKey, std::to_string(*result.m_length)) : Text(kNoLengthKey));
    lines.push_back(result.m_type.empty() ? Text(kNoTypeKey) : filled(kTypeKey, result.m_type));
    std::vector<std::string> warnings;
    if (result.m_length && *result.m_length > std::numeric_limits<int>::max())
        warnings.push_back(Text(kTooLongKey));
    if (!result.m_ranges)
        warnings.push_back(Text(kNoRangesKey));
    if (!result.m_redirect.empty()) {
        warnings.push_back(filled(kRedirectKey, result.m_redirect));
        // Equal addresses would only repeat the line before.
        if (result.m_finalAddress != result.m_redirect)
            warnings.push_back(filled(kFinalAddressKey, result.m_finalAddress));
    }
    std::string text;
    // Each fact ends with a line break and each warning begins with one, so a blank line parts the
    // two groups: "A\nB\n\nW".
    for (const std::string& line : lines)
        text += line + "\n";
    for (const std::string& warning : warnings)
        text += "\n" + warning;
    // After the facts one more break makes a blank line; a warning has no break at its end and
    // needs two.
    if (written)
        text += (warnings.empty() ? "\n" : "\n\n") + Text(kWrittenKey);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}
