#pragma once

#include "core/validate/ValidationOptions.h"
#include "core/validate/ValidationReport.h"

#include <string>

// Checks a feed file as written, in one pass over it: what the reader takes and also what it
// drops (duplicates, unknown elements, namespaces, the XML declaration, bytes the encoding
// doesn't have), each problem with the line and column where its element begins and, where
// the document holds the value, the field and article the editor shows it in.
class CFileValidator {
public:
    static CValidationReport Check(const std::string& path, const CValidationOptions& options);
};
