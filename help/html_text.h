// Text set into the manual's HTML pages.
#pragma once
#include <string>
#include <string_view>

namespace tarnwick {

// The characters that HTML reads as markup, written as entities.
inline std::string EscapeHtml(std::string_view text) {
    std::string result;
    for (char c : text) {
        switch (c) {
            case '<': result += "&lt;"; break;
            case '>': result += "&gt;"; break;
            case '&': result += "&amp;"; break;
            case '"': result += "&quot;"; break;
            default: result += c;
        }
    }
    return result;
}

}  // namespace tarnwick
