// The manual's search: an index of every reference entry and every heading of the written pages,
// written with the code of the search box into search.js, which every page loads.
#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "tarnwick/manual_entries.h"

namespace tarnwick {
namespace {

// The code behind the search box: titles that start with the query first (an operator's bracket
// aside), then titles that hold it, then summaries; Enter opens the first result, Escape clears
// the box.
constexpr std::string_view kSearchCode = R"JS(
(function () {
  "use strict";
  var box = document.getElementById("search");
  var list = document.getElementById("search-results");
  if (!box || !list) return;
  function find(query) {
    var wanted = query.trim().toLowerCase().replace(/^\[/, "");
    var starts = [], holds = [], describes = [];
    if (!wanted) return starts;
    for (var i = 0; i < TARNWICK_SEARCH.length; i++) {
      var item = TARNWICK_SEARCH[i], title = item.t.toLowerCase().replace(/^\[/, "");
      if (title.indexOf(wanted) === 0) starts.push(item);
      else if (title.indexOf(wanted) > 0) holds.push(item);
      else if (item.s.toLowerCase().indexOf(wanted) >= 0) describes.push(item);
    }
    return starts.concat(holds, describes).slice(0, 20);
  }
  function show() {
    while (list.firstChild) list.removeChild(list.firstChild);
    var found = find(box.value);
    for (var i = 0; i < found.length; i++) {
      var row = document.createElement("div"), link = document.createElement("a");
      var note = document.createElement("span");
      link.href = found[i].u;
      link.textContent = found[i].t;
      note.textContent = " " + found[i].k + (found[i].s ? ": " + found[i].s : "");
      row.appendChild(link);
      row.appendChild(note);
      list.appendChild(row);
    }
    if (box.value.trim() && found.length === 0) list.textContent = "Nothing found.";
  }
  box.addEventListener("input", show);
  box.addEventListener("keydown", function (event) {
    if (event.key === "Enter") {
      var link = list.querySelector("a");
      if (link) window.location.href = link.href;
    } else if (event.key === "Escape") {
      box.value = "";
      show();
    }
  });
})();
)JS";

// Appends one UTF-8 character starting at text[i] as a \u escape (the page's encoding then does
// not matter); returns the bytes used.
std::size_t AppendEscapedCharacter(std::string& out, std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(at < text.size() ? text[at] : 0); };
    unsigned code = byte(i);
    std::size_t length = 1;
    if ((code & 0xE0) == 0xC0) code = ((code & 0x1F) << 6) | (byte(i + 1) & 0x3F), length = 2;
    else if ((code & 0xF0) == 0xE0) code = ((code & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F), length = 3;
    else code = 0xFFFD;  // outside the Basic Multilingual Plane or not UTF-8: the manual has none
    static const char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
    return length;
}

// A JavaScript string literal.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            i += AppendEscapedCharacter(out, text, i);
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        if (c == '<') out += "\\u003c";  // never "</script>" in a script
        else if (c == '\n' || c == '\r' || c == '\t') out += ' ';
        else out += c;
        ++i;
    }
    return out + "\"";
}

std::string Item(std::string_view title, std::string_view url, std::string_view kind, std::string_view summary) {
    return "{\"t\":" + Quoted(title) + ",\"u\":" + Quoted(url) + ",\"k\":" + Quoted(kind) + ",\"s\":" +
           Quoted(summary) + "}";
}

// The text of an HTML fragment: tags taken out, the entities of the pages decoded.
std::string TextOf(std::string html) {
    html = std::regex_replace(html, std::regex("<[^>]*>"), "");
    const std::pair<std::string_view, std::string_view> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at; (at = html.find(entity)) != std::string::npos;)
            html.replace(at, entity.size(), character);
    return html;
}

const char* KindWord(EntryKind kind) {
    static constexpr const char* kWords[] = {"statement", "function", "operator"};
    return kWords[static_cast<int>(kind)];
}

}  // namespace

std::vector<ManualHeading> ReadManualHeadings(const std::string& page, std::string_view html) {
    std::vector<ManualHeading> headings;
    const std::string text(html);
    std::smatch title;
    if (std::regex_search(text, title, std::regex("<h1>([\\s\\S]*?)</h1>"))) headings.push_back({page, "", TextOf(title[1])});
    const std::regex heading("<h[1-3] id=\"([^\"]+)\">([\\s\\S]*?)</h[1-3]>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), heading); it != std::sregex_iterator(); ++it)
        headings.push_back({page, (*it)[1].str(), TextOf((*it)[2].str())});
    return headings;
}

std::vector<ManualHeading> ReadManualFolderHeadings(const std::filesystem::path& folder, const std::string& referenceHtml) {
    std::vector<std::filesystem::path> pages;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.path().extension() == ".html") pages.push_back(item.path());
    std::sort(pages.begin(), pages.end());
    std::vector<ManualHeading> headings;
    for (const std::filesystem::path& page : pages) {
        const std::string name = page.filename().string();
        std::string text = referenceHtml;
        if (name != "reference.html") {
            std::ifstream in(page, std::ios::binary);
            std::ostringstream buffer;
            buffer << in.rdbuf();
            text = buffer.str();
        }
        for (ManualHeading& heading : ReadManualHeadings(name, text)) headings.push_back(std::move(heading));
    }
    return headings;
}

std::string RenderSearchScript(const ManualReference& reference, const std::vector<ManualHeading>& headings) {
    std::string script = "// Generated by tarnwick-manual from reference.txt and the pages; do not edit.\n"
                         "var TARNWICK_SEARCH = [\n";
    for (const ManualEntry& entry : reference.entries) {
        std::string title;
        for (const std::string& name : entry.names)
            title += (title.empty() ? "" : ", ") + name + (entry.kind == EntryKind::Function ? "()" : "");
        script += Item(title, "reference.html#" + ManualAnchor(entry), KindWord(entry.kind), ManualPlainText(entry.summary)) + ",\n";
    }
    std::string pageTitle;
    for (const ManualHeading& heading : headings) {
        if (heading.anchor.empty()) pageTitle = heading.title;
        const std::string url = heading.page + (heading.anchor.empty() ? "" : "#" + heading.anchor);
        script += Item(heading.title, url, heading.anchor.empty() ? "page" : "section of " + pageTitle, "") + ",\n";
    }
    script += "];\n";
    script += kSearchCode;
    return script;
}

}  // namespace tarnwick
