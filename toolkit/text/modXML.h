#pragma once
// A reader for the toolkit's nested-tag files: a small subset of XML with no
// attributes. It walks the file once, hands every element to a target and
// collects its complaints in one report instead of stopping at the first.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the reader calls for every element it meets. pTag is "<" + name for a
// start tag, the name for the text of an element without children, and the
// name + ">" for a matching end tag. pContext is the list of open tags:
// element 0 is always "", then the open names, outermost first. A target
// that sets pErr to something non-empty gets that error into the report.
using XMLCallBack =
    std::function<void(const std::string& pTag, const std::string& pText,
                       const std::vector<std::string>& pContext, std::string& pErr)>;

// Reads pPath and calls pTarget for each element. pRootTag (with or without
// its angle brackets, any case) limits the reading to that element; "" reads
// the whole file. Returns "" when all went well, otherwise a report that
// begins "Errors encountered processing:". A file that cannot be opened
// raises GameError 0x80040001 "Can't find file '<path>'.".
std::string ParseXML(const std::string& pPath, const std::string& pRootTag,
                     const XMLCallBack& pTarget);

// The text without the characters of code 0 to 32 at either end.
std::string TrimWhite(std::string_view pText);

// Every run of characters of code 0 to 32 becomes one blank, or, when the run
// holds a line break, two carriage return and line feed pairs (a paragraph
// break); a run at the end of the text is dropped.
std::string CollapseWhite(std::string_view pText);
