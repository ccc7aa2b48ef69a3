/*
 * Finds src values in description HTML by plain text search and cuts a folder name out of
 * descriptions. CollectImages passes each quoted value to IsLocalImageValue, which accepts
 * relative values and leaves the last word to CRelativePath. StripImageFolder runs RemoveAll on
 * copies of the texts and writes changed ones back through the editor. Stripping first matters for
 * absolute paths: "/img/a.png" is skipped by CollectImages, but becomes "a.png" once "/img/" is
 * gone.
 */
#include "core/publish/ImageCollector.h"

#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/publish/RelativePath.h"

bool CImageCollector::IsLocalImageValue(const std::string& value)
{
    // A colon as second or a backslash as third character ("C:", "C:\", "ab\"): a Windows path.
    if ((value.size() > 1 && value[1] == ':') || (value.size() > 2 && value[2] == '\\'))
        return false;
    // The check above is still needed: CRelativePath takes "1:a.png" and "ab\c.png", as neither
    // has a scheme.
    return CRelativePath::StaysInside(value);
}

bool CImageCollector::CollectImages(const std::string& text, const std::string& imageFolder,
    std::vector<std::string>& folders, std::vector<std::string>& files)
{
    // Without an image folder there is no place the values could be read from.
    if (imageFolder.empty())
        return false;
    // The folder gets its slash once, so that folder and value join to a path. Both vectors grow
    // together, and entry n of one belongs to entry n of the other.
    std::string folder = imageFolder;
    if (folder.back() != '/')
        folder += '/';
    bool appended = false;
    for (size_t hit = text.find("src="); hit != std::string::npos; hit = text.find("src=", hit + 1)) {
        const size_t open = hit + 4;
        if (open >= text.size() || text[open] != '"')
            continue;
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
            continue;
        // In <img src="a.png"> hit is 5, open 9 and close 15, which gives the 5 characters from
        // 10.
        const std::string value = text.substr(open + 1, close - open - 1);
        if (!IsLocalImageValue(value))
            continue;
        folders.push_back(folder);
        files.push_back(value);
        appended = true;
    }
    return appended;
}

bool CImageCollector::RemoveAll(std::string& text, const std::string& what)
{
    // An empty what would match at 0 again and again without moving from, and the loop would not
    // end.
    if (what.empty())
        return false;
    // One pass over the original text: an occurrence that only forms once another is gone stays.
    std::string kept;
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        kept.append(text, from, at - from);
        from = at + what.size();
    }
    // A match moves from past a non-empty what, so 0 means there was none.
    if (from == 0)
        return false;
    kept.append(text, from, std::string::npos);
    text = std::move(kept);
    return true;
}

int CImageCollector::StripImageFolder(CFeedEditor& editor, const std::string& imageFolder)
{
    const CFeedDocument& feed = editor.Feed();
    int stripped = kNothing;
    // Held until the function returns, so that the edits below belong to one step.
    const CFeedEditor::CStep step(
        editor, CFeedEditor::kFieldStepNames + static_cast<int>(FeedField::kDescription), CFeedDocument::kArticles);
    for (const auto& [field, flag] : {std::pair {FeedField::kDescription, kChannelDescription},
             std::pair {FeedField::kImageDescription, kImageDescription}}) {
        std::string text = CFeedFields::Text(CFeedFields::Get(feed.m_channel, field));
        if (RemoveAll(text, imageFolder)) {
            editor.SetField(field, text);
            stripped |= flag;
        }
    }
    for (const int list : {CFeedDocument::kArticles, CFeedDocument::kArchive}) {
        const CFeedArticleList& rows = feed.List(list);
        for (size_t i = 0; i < rows.Count(); ++i) {
            std::string text = rows.At(i).m_description;
            if (RemoveAll(text, imageFolder)) {
                editor.SetArticleField(list, rows.At(i).m_id, FeedField::kDescription, text);
                stripped |= kArticleDescriptions;
            }
        }
    }
    return stripped;
}
