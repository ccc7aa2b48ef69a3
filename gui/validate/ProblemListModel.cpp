/*
 * Serves a list of feed problems to a table view as read-only rows of four columns. SetProblems
 * swaps the whole list within a model reset, and data builds each cell's text, icon or tooltip
 * from the stored problem when the view asks for it. Since no finished text is stored, a language
 * switch only has to announce that cells and captions changed.
 */
#include "gui/validate/ProblemListModel.h"

#include "core/app/AppContext.h"
#include "core/validate/ValidationRules.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"

#include <QApplication>
#include <QStyle>

CProblemListModel::CProblemListModel(const CAppContext& context, QObject* parent)
    : QAbstractTableModel(parent), m_context(context)
{
    const QStyle* style = QApplication::style();
    // The severity's numeric value is the array index, here and in data, so a new severity needs
    // both a larger array and an icon.
    m_icons[static_cast<int>(ProblemSeverity::kError)] = style->standardIcon(QStyle::SP_MessageBoxCritical);
    m_icons[static_cast<int>(ProblemSeverity::kWarning)] = style->standardIcon(QStyle::SP_MessageBoxWarning);
    m_icons[static_cast<int>(ProblemSeverity::kInfo)] = style->standardIcon(QStyle::SP_MessageBoxInformation);
}

// Pointers from Problem and references into the old list become invalid here.
void CProblemListModel::SetProblems(std::vector<CFeedProblem> problems)
{
    beginResetModel();
    m_problems = std::move(problems);
    endResetModel();
}

// Accepts any row, including the -1 of an invalid QModelIndex, so callers can pass a view's
// current row unchecked.
const CFeedProblem* CProblemListModel::Problem(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_problems.size())
        return nullptr;
    return &m_problems[static_cast<size_t>(row)];
}

void CProblemListModel::LanguageChanged()
{
    // No reset is used, so the view keeps its selection and scroll position.
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    // An empty list has no last row to name. With 12 problems the range runs from row 0, column 0
    // to row 11, column 3.
    if (!m_problems.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

int CProblemListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_problems.size());
}

int CProblemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QString CProblemListModel::SeverityText(ProblemSeverity severity) const
{
    return Q(m_context.LangText(CValidationRules::SeverityKey(severity)));
}

QVariant CProblemListModel::data(const QModelIndex& index, int role) const
{
    const CFeedProblem* problem = Problem(index.row());
    if (!problem || index.column() < 0 || index.column() >= kColumnCount)
        return {};
    // Answered before the switch, so the hint is available from whichever column the caller asks.
    if (role == kHintRole)
        return Q(CValidationRules::Hint(*problem, m_context));
    switch (index.column()) {
    case kColumnSeverity:
        // An icon on screen; its word for tooltips and screen readers.
        if (role == Qt::DecorationRole)
            return m_icons[static_cast<int>(problem->m_severity)];
        if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return SeverityText(problem->m_severity);
        return {};
    case kColumnMessage:
        if (role == Qt::DisplayRole)
            return Q(CValidationRules::Message(*problem, m_context));
        if (role == Qt::ToolTipRole)
            return PlainTip(Q(m_context.LangText(CValidationRules::kHintLabelKey) + " "
                + CValidationRules::Hint(*problem, m_context)));
        return {};
    case kColumnElement:
        // The tooltip repeats the path because the column has a user-set width and may cut it off.
        if (role == Qt::ToolTipRole)
            return PlainTip(Q(problem->m_path));
        return role == Qt::DisplayRole ? Q(problem->m_path) : QVariant();
    case kColumnLine:
        if (role == Qt::DisplayRole)
            return problem->m_line > 0 ? QString::number(problem->m_line) : QString();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        // With unsaved changes the file's own problems stand at the file's lines.
        if (role == Qt::ToolTipRole && problem->m_fromFile)
            return Q(m_context.LangText(kSavedFileLineKey));
        return {};
    default:
        return {};
    }
}

QVariant CProblemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return Q(m_context.LangText(kCaptionKeys[section]));
}
