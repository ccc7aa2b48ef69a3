// The language file's header reader and the whole file's parser on any bytes, and lookups in
// what it gives.

#include "FuzzFile.h"
#include "core/app/LanguageHeader.h"
#include "core/app/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzFile input;
    if (!input.Set(data, size))
        return 0;
    LanguageHeader header;
    CLanguageTable::ReadLanguageHeader(input.Path(), header);
    if (const auto table = CLanguageTable::Load(input.Path())) {
        table->LangText(16001, "Diese Datei ist kein gültiger RSS Feed.");
        table->WindowText(0, 0);
        for (int section = 0; section <= CLanguageTable::kTextSection; ++section) {
            for (const CLanguageTable::Entry& entry : table->Entries(section))
                table->Text(section, entry.m_key);
        }
    }
    return 0;
}
