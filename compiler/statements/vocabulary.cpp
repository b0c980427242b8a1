// The public lists of the dialect's words, read from the keyword and function tables.
#include "tarnwick/vocabulary.h"

#include "expression/function_table.h"
#include "statements/generators.h"

namespace tarnwick {

std::vector<std::string_view> StatementKeywords() {
    std::vector<std::string_view> words;
    for (const KeywordRow& row : KeywordRows()) words.push_back(row.keyword);
    return words;
}

std::vector<std::string_view> FunctionNames() {
    std::vector<std::string_view> names;
    for (const FunctionRow& row : FunctionRows())
        if (row.generator) names.push_back(row.name);
    return names;
}

}  // namespace tarnwick
