#pragma once

#include "core/validate/ValidationOptions.h"
#include "core/validate/ValidationReport.h"

class CFeedDocument;

// Checks a feed as it stands in memory, unsaved edits included: what the writer will put in the
// file. Each problem names its field and article; it has no line.
class CDocumentValidator {
public:
    static CValidationReport Check(const CFeedDocument& feed, const CValidationOptions& options);
};
