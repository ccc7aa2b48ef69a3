#pragma once

#include <QValidator>

// The lists of a channel's skipHours and skipDays as the document holds them, joined by ";":
// hours 0 to 23, or the English day names. Whole lists are acceptable; a list still being
// typed (a day name begun, a trailing ";") is intermediate; anything else is refused as typed.
class CSkipListValidator : public QValidator {
    Q_OBJECT
public:
    enum Kind { kHours, kDays };

    explicit CSkipListValidator(Kind kind, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    State ValidateItem(const QString& item) const;

    Kind m_kind;
};
