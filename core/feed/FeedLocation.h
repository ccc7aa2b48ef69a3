#pragma once

#include <string>

// Where a feed lives on disk: its file and its archive file.
struct CFeedLocation {
    std::string m_fileName;
    std::string m_archiveFileName;  // a free number and "_Archive.ar", in the archive folder
    std::string m_folder;  // ends in "/"
};
