#pragma once

#include "core/app/FileTrash.h"

// The desktop's trash through QFile::moveToTrash: the freedesktop trash of the file's disk. Where
// there is none, the file stays where it is.
class CQtFileTrash : public IFileTrash {
public:
    bool MoveToTrash(const std::string& path) override;
};
