#pragma once

class CFeedDocument;
class CFuzzFolder;

// Saving what a target made of an input and reading it again.
class CFuzzRoundTrip {
public:
    // Writes feed as feed.xml into folder; a file the writer reports as written must be one the
    // reader accepts again, else the input is a finding (abort, naming what).
    static void SaveAndReadAgain(CFeedDocument& feed, const CFuzzFolder& folder, const char* what);
};
