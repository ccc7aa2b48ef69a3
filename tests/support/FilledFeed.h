#pragma once

#include <cstddef>
#include <string>

class CFeedDocument;
class CFeedExtensions;

// Every field of the channel and of each article set to a value of its own, kept elements in
// the channel and in each article, articles in both lists: a feed on which a lost or mixed-up
// field shows.
void FillEveryField(CFeedDocument& feed, size_t articles = 3, size_t archived = 2);

// One kept element, as the reader holds it, placed after the title.
CFeedExtensions KeptElement(const std::string& xml);
