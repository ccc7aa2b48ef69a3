#pragma once

#include "core/publish/TemplateExport.h"

#include <string>
#include <vector>

struct CAppContext;
class CFeedDocument;

// The files the preview shows, in the "tmp" folder of the user data folder: the feed as it is in
// memory, saved or not, written as its file would be, and each template filled for it exactly
// as the export fills it (CTemplateExport::Write). They are named "<number>.<extension>" with the
// extension's own dot ("8231..html"). All of them, and the folder once it is empty, go when the
// object does.
class CPreviewFiles {
public:
    struct Entry {
        std::string m_templateFileName;
        std::string m_path;
    };

    // The context gives the user data folder.
    explicit CPreviewFiles(const CAppContext& context);
    ~CPreviewFiles();
    CPreviewFiles(const CPreviewFiles&) = delete;
    CPreviewFiles& operator=(const CPreviewFiles&) = delete;

    // Writes the feed and fills every template, in order. A template that can't be read, is
    // empty, or whose file can't be written is left out: entry n is the n-th template filled.
    // The feed's copy names its style sheet where the feed's own folder has it.
    const std::vector<Entry>& Create(
        const CFeedDocument& feed, const std::vector<CTemplateExport::TemplateFile>& templates);
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The feed's copy; empty when it couldn't be written.
    const std::string& FeedPath() const { return m_feedPath; }
    // Deletes every file made, and the "tmp" folder when nothing else is left in it.
    void Remove();

    // The name the style list shows for a template: "HTML Tabelle", "HTML Webseite" and
    // "Text Datei" in the current language (texts 46001 to 46003), any other up to its last ".".
    static std::string StyleName(const CAppContext& context, const std::string& templateFileName);
    // A number for a new file "<number>.<extension>" in the folder that no "*.<extension>" file
    // there starts with; drawn at random from 0 .. 32767, the lowest free one when all are taken.
    static int FreeNumber(const std::string& folder, const std::string& extension);

private:
    // A new file name in folder for the extension (dot included), no file of that name left.
    std::string NewPath(const std::string& folder, const std::string& extension) const;

    const CAppContext& m_context;
    std::string m_feedPath;
    std::vector<Entry> m_entries;
};
