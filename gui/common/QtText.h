#pragma once

#include <QString>

#include <string>

// The core's strings are UTF-8; widgets take QString. The one conversion at that boundary.
inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}
