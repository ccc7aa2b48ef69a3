/*
 * Converts the UTF-8 path for Qt and returns whether the move succeeded.
 */
#include "gui/common/QtFileTrash.h"

#include "gui/common/QtText.h"

#include <QFile>

bool CQtFileTrash::MoveToTrash(const std::string& path)
{
    return QFile::moveToTrash(Q(path));
}
