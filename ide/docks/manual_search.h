// The help window's search over the manual: reference entries and page headings as the web
// search of the manual finds them, then the pages whose text mentions the words.
#pragma once
#include <vector>

#include <QString>
#include <QUrl>

namespace tarnwick::ide {

struct ManualHit {
    QString title;
    QUrl url;
    QString note;  // kind and summary, or how often a page mentions the words
};

struct ManualSearchResult {
    std::vector<ManualHit> entries;  // entries and headings: titles that start with the words first
    std::vector<ManualHit> pages;    // pages whose text holds the words
};

// Searches the manual in folder; its reference entries come from the program's own data, so
// they are found even when the folder is missing.
ManualSearchResult SearchManual(const QString& query, const QString& folder);

// The results as a page of the help window.
QString SearchResultsHtml(const QString& query, const ManualSearchResult& result);

// The reference page as the program's own data renders it (for a missing manual).
const QString& BuiltInReferenceHtml();

}  // namespace tarnwick::ide
