#pragma once

#include "gui/web/HTMLEditorView.h"

#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QToolBar;
struct CAppContext;

// The HTML editor's frame: two toolbars along the top edge above the view. The first holds the
// lists of paragraph formats, font names and font sizes, the second the formatting commands;
// both follow what the engine reports at the selection, and every command is enabled only
// while the engine reports it enabled.
class CHTMLEditorFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFormatListId = 144;
    static constexpr int kFontListId = 145;
    static constexpr int kSizeListId = 146;
    // The language texts naming the three lists.
    static constexpr int kFormatListKey = 49220;
    static constexpr int kFontListKey = 49221;
    static constexpr int kSizeListKey = 49222;

    explicit CHTMLEditorFrame(const CAppContext& context, QWidget* parent = nullptr);

    CHTMLEditorView* View() const { return m_pView; }
    QComboBox* FormatList() const { return m_pFormatList; }
    QComboBox* FontList() const { return m_pFontList; }
    QComboBox* SizeList() const { return m_pSizeList; }
    // The command's toolbar action, named by its id; null for an id the toolbar doesn't have.
    QAction* Action(int id) const;

    // Sets the document's font name to the HTMLFont setting and selects it in the font list;
    // nothing when the setting is empty.
    void ApplyHtmlFont();

private:
    void OnState(const CHTMLEditorView::State& state);
    QString HtmlFont() const;

    const CAppContext& m_context;
    CHTMLEditorView* m_pView;
    QToolBar* m_pListBar;
    QToolBar* m_pCommandBar;
    QComboBox* m_pFormatList;
    QComboBox* m_pFontList;
    QComboBox* m_pSizeList;
    // The paragraph format names: empty until the engine has its document.
    QStringList m_formatNames;
};
