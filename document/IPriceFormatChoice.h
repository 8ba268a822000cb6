#pragma once
// Where the quote exports ask the user which price columns to write. The window layer installs
// its dialog; without one the document's format is used as it is.

namespace TSLY::Document {

class IPriceFormatChoice {
public:
    virtual ~IPriceFormatChoice() = default;
    // Shows the choice preset with format (a set of price type bits); true with the chosen
    // format when the user confirmed, false (format untouched) when the choice was dismissed.
    virtual bool ChoosePriceFormat(int& format) = 0;
};

// Not owned; null removes the installed choice.
void SetPriceFormatChoice(IPriceFormatChoice* choice);
IPriceFormatChoice* GetPriceFormatChoice();

} // namespace TSLY::Document
