#pragma once

#include "core/publish/EnclosureCheck.h"

#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

struct CAppContext;
class QLineEdit;
class QProgressDialog;

// "Prüfen" beside an enclosure's address: asks the web server about the address in a thread
// of its own while a small dialog offers to cancel, hands what it found to the page to write,
// and tells the user the facts and what podcast directories would mind. Enabled while the
// address box is enabled and holds an http or https address.
class CEnclosureCheckButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kStepKey = 50550;
    static constexpr int kButtonKey = 50551;
    static constexpr int kHelpKey = 50552;
    static constexpr int kAskingKey = 50553;
    static constexpr int kCancelKey = 50554;
    static constexpr int kLengthKey = 50555;
    static constexpr int kTypeKey = 50556;
    static constexpr int kNoLengthKey = 50557;
    static constexpr int kNoTypeKey = 50558;
    static constexpr int kNoRangesKey = 50559;
    static constexpr int kRedirectKey = 50560;
    static constexpr int kFinalAddressKey = 50561;
    static constexpr int kWrittenKey = 50562;
    static constexpr int kHostNotFoundKey = 50563;
    static constexpr int kRefusedKey = 50564;
    static constexpr int kTlsKey = 50565;
    static constexpr int kTimeoutKey = 50566;
    static constexpr int kStatusKey = 50567;
    static constexpr int kFailedKey = 50568;
    static constexpr int kNotWebAddressKey = 50569;
    static constexpr int kTooLongKey = 50570;
    static constexpr int kTitleKey = 50571;

    // The enclosure's length and type as the server named them (an empty type: none named);
    // written as one step. The page hands one out when the check begins, bound to the article
    // it shows then; none when nothing may be written.
    using Writer = std::function<void(std::optional<int> length, const std::string& type)>;
    using WriterSource = std::function<Writer()>;

    CEnclosureCheckButton(const CAppContext& context, QLineEdit* address, WriterSource writer, QWidget* parent);
    ~CEnclosureCheckButton() override;
    CEnclosureCheckButton(const CEnclosureCheckButton&) = delete;
    CEnclosureCheckButton& operator=(const CEnclosureCheckButton&) = delete;

    // The dialog shown while the server is asked; null when no check runs.
    QProgressDialog* Progress() const { return m_pProgress; }
    // The texts in the current language.
    void ApplyLanguage();
    // What the user is told about a check's result; written tells whether anything was taken over.
    std::string Report(const CEnclosureCheck::Result& result, bool written) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateEnabled();
    void Start();
    void Finished(const CEnclosureCheck::Result& result);
    // Ends a running check and waits for its thread.
    void Stop();
    std::string Text(int key) const;

    const CAppContext& m_context;
    QLineEdit* m_pAddress;
    WriterSource m_writerSource;
    Writer m_writer;
    std::unique_ptr<CEnclosureCheck> m_pCheck;
    std::thread m_thread;
    QProgressDialog* m_pProgress = nullptr;
};
