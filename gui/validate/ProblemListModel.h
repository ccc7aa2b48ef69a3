#pragma once

#include "core/validate/FeedProblem.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

struct CAppContext;

// The rows of the problem list: one per problem of a check, with its severity as an icon, its
// message, its element and its line in the file. Texts come in the current language when the
// view asks, so a report of many problems costs nothing until it is shown.
class CProblemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kColumnSeverity, kColumnMessage, kColumnElement, kColumnLine, kColumnCount };
    // A row's hint, without the "Tipp:" in front.
    static constexpr int kHintRole = Qt::UserRole;
    // The column captions.
    static constexpr int kCaptionKeys[kColumnCount] = {48911, 48908, 48909, 48910};
    static constexpr int kSavedFileLineKey = 48916;

    explicit CProblemListModel(const CAppContext& context, QObject* parent = nullptr);

    // The problems shown; resets the model.
    void SetProblems(std::vector<CFeedProblem> problems);
    const std::vector<CFeedProblem>& Problems() const { return m_problems; }
    // Null for a row the model lacks.
    const CFeedProblem* Problem(int row) const;
    // After a language switch: the texts and captions anew.
    void LanguageChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString SeverityText(ProblemSeverity severity) const;

    const CAppContext& m_context;
    std::vector<CFeedProblem> m_problems;
    QIcon m_icons[3];  // by ProblemSeverity
};
