#pragma once

#include <string>

// Where a file goes that a delete takes from the user: the desktop's trash, from which it can be
// taken back. The GUI provides it; without a trash a file stays where it is.
class IFileTrash {
public:
    virtual ~IFileTrash() = default;

    // True when the file is in the trash now; false leaves it where it was.
    virtual bool MoveToTrash(const std::string& path) = 0;
};
