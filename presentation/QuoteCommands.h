#pragma once
// What the quote tab's commands do to the cart, without windows: the adjusted unit price typed
// into a row, reloading the prices, deleting the ticked rows.
#include "presentation/QuoteRows.h"

#include <string>

class CBriselDoc;

namespace TSLY::Presentation::Quote {

// What the price editor keeps: the typed text, or the starting text when the typed one is blank
// or a negative number.
std::string EditedText(const std::string& typed, const std::string& starting);
// Every component the row stands for (equal but for the adjusted price) takes the typed
// adjusted unit price, and the document holds unsaved work. False, nothing changed, when the
// text reads as no price or the row stands for nothing any more.
bool ApplyAdjustedPrice(CBriselDoc& document, const QuoteTable& table, const QuoteRow& row,
                        const std::string& text);
// After the user's yes: every part of the cart reloads its prices from the catalogue and the
// document's adjustment is applied again (the views hear of it); the prices a solution file
// keeps changed, so the document holds unsaved work. False when the user said no.
bool RefreshPrices(CBriselDoc& document);
// After the user's yes: a ticked group goes whole; of the other groups, each part a ticked row
// stands for is deleted with what was added for it. The views hear of it. False when the user
// said no.
bool DeleteTickedRows(CBriselDoc& document, const QuoteTable& table);

} // namespace TSLY::Presentation::Quote
