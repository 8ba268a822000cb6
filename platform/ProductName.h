#pragma once
// The product's name, as the main window's caption and every text that names the program give it.
// Message boxes are captioned with the application's title, the maker's name before it.

namespace TSLY::Platform {

inline constexpr const char* PRODUCT_NAME = "Tessaly";

} // namespace TSLY::Platform
