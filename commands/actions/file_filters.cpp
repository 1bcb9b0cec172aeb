/*
 * Builds file-dialog filter text from a set of formats, maps a chosen entry back to its format,
 * and matches a typed file name's extension against the entries. MakeFilter goes through its
 * entries in their fixed order, keeps those the set contains, and records each one's format in
 * `formats`; it then appends the converters' entries. GetFormat reads an index back through
 * `formats`, and any index past its end names a converter. FollowTypedExtension works on the
 * finished text alone, parsing its pattern parts.
 */
#include "commands/actions/file_filters.h"

#include <algorithm>
#include <utility>

#include "commands/resource_strings.h"
#include "interchange/convert/text_converter.h"

namespace quillet {

namespace {

// An empty entry adds nothing, not even a separator; a non-empty one is joined to what came before
// with '|'.
void Append(std::string& filterText, std::string_view entry) {
  if (entry.empty()) return;
  if (!filterText.empty()) filterText += '|';
  filterText += entry;
}

template <class E>
void MakeFilter(TdvFilterSet<E> filter, std::initializer_list<std::pair<E, std::string_view>> entries,
                std::vector<int>& formats, std::string& filterText, std::string_view converters) {
  // Both outputs are cleared first, so a call replaces an earlier filter instead of adding to it.
  filterText.clear();
  formats.clear();
  for (const auto& [format, text] : entries) {
    if (!filter.Contains(format)) continue;
    Append(filterText, text);
    formats.push_back(format);
  }
  // Converter entries come last and get no place in `formats`; GetFormat counts past its end to
  // reach them.
  Append(filterText, converters);
}

template <class E>
void GetFormat(const std::vector<int>& formats, int index, E converters, E& format, int& converterIndex) {
  // Dialogs answer 0 for "no filter chosen": that is the first entry.
  index = std::max(index, 0);
  const int count = static_cast<int>(formats.size());
  // Example: with formats {DVF, RTF, Text}, index 4 gives the converters value with converterIndex
  // 1, while index 1 gives RTF and leaves converterIndex untouched.
  if (index < count) {
    format = static_cast<E>(formats[static_cast<size_t>(index)]);
    return;
  }
  format = converters;
  converterIndex = index - count;
}

// The extensions ("rtf") of each entry's patterns ("*.rtf;*.doc"), lower
// case; "*.*" names none.
std::vector<std::vector<std::string>> EntryExtensions(const std::string& filter) {
  // The text is split on every '|': even parts are descriptions and odd parts are pattern lists,
  // so entry i's patterns are parts[2i+1]; a last description without patterns is dropped by the
  // loop bound.
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t bar = filter.find('|', from);
    parts.push_back(filter.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  std::vector<std::vector<std::string>> entries;
  for (size_t i = 1; i < parts.size(); i += 2) {
    std::vector<std::string> extensions;
    size_t at = 0;
    const std::string& patterns = parts[i];
    // The loop includes at == size, so the last pattern, which has no ';' after it, is read; for
    // "*.rtf;*.doc" it yields "rtf" and then "doc".
    while (at <= patterns.size()) {
      const size_t end = std::min(patterns.find(';', at), patterns.size());
      std::string pattern = patterns.substr(at, end - at);
      // A pattern of spaces only becomes empty here and adds nothing.
      pattern.erase(0, pattern.find_first_not_of(' '));
      // Only plain "*.ext" patterns count: "*.*", "*." and patterns with more wildcards, such as
      // "*.htm?", add no extension.
      if (pattern.starts_with("*.") && pattern.size() > 2 && pattern.find_first_of("*?", 2) == std::string::npos) {
        std::string ext = pattern.substr(2);
        // Lower-cased for ASCII only, as in ExtensionOf, so matching ignores ASCII case alone.
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        extensions.push_back(ext);
      }
      at = end + 1;
    }
    entries.push_back(std::move(extensions));
  }
  return entries;
}

// The extension after the last dot of the name's last part, lower case;
// empty when it has none.
std::string ExtensionOf(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = fileName.find_last_of('.');
  // There is no extension when the name has no dot, when the dot lies in a folder or starts the
  // base name (".profile"), or when the name ends in a dot; only '/' separates folders.
  if (dot == std::string::npos || dot <= base || dot + 1 == fileName.size()) return {};
  std::string ext = fileName.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return ext;
}

}  // namespace

void FollowTypedExtension(const std::string& filter, std::string& fileName, int& filterIndex) {
  const auto entries = EntryExtensions(filter);
  if (entries.empty()) return;
  // An out-of-range index is clamped to the nearest entry; entries count from 1.
  const int chosen = std::clamp(filterIndex, 1, static_cast<int>(entries.size()));
  const std::string typed = ExtensionOf(fileName);
  const auto lists = [&typed](const std::vector<std::string>& extensions) {
    return !typed.empty() && std::find(extensions.begin(), extensions.end(), typed) != extensions.end();
  };
  // The chosen entry wins when it lists the typed extension, even if an earlier entry lists it
  // too.
  if (lists(entries[static_cast<size_t>(chosen - 1)])) {
    filterIndex = chosen;
    return;
  }
  // Otherwise the first entry that lists it is chosen: with entries "*.rtf" and "*.txt" and the
  // first chosen, "notes.txt" moves filterIndex to 2 and keeps its name.
  for (size_t i = 0; i < entries.size(); ++i)
    if (lists(entries[i])) {
      filterIndex = static_cast<int>(i) + 1;
      return;
    }
  // When no entry lists it, the chosen entry stays and its first extension is appended: with
  // "*.rtf;*.doc" chosen, "notes" becomes "notes.rtf" and "notes.bak" becomes "notes.bak.rtf".
  filterIndex = chosen;
  const std::vector<std::string>& own = entries[static_cast<size_t>(chosen - 1)];
  if (!own.empty()) fileName += "." + own.front();
}

void MakeImportFilter(TdvFileImportFilterSet filter, const std::string& dvfFilter, std::vector<int>& formats,
                      std::string& filterText, TDVTextConverter* converter) {
  // Converter entries are requested only when the set includes the converter format and a
  // converter was passed.
  const std::string converters =
      converter && filter.Contains(ffiOfficeConverters) ? converter->GetImportFilter() : std::string();
  MakeFilter<TdvFileImportFilter>(filter,
                                  {{ffiDVF, dvfFilter},
                                   {ffiRTF, LoadResString(dvrsFilterRTF)},
                                   {ffiTextANSI, LoadResString(dvrsFilterText)}},
                                  formats, filterText, converters);
}

void GetImportFilterFormat(const std::vector<int>& formats, int index, TdvFileImportFilter& format,
                           int& converterIndex) {
  GetFormat(formats, index, ffiOfficeConverters, format, converterIndex);
}

void MakeExportFilter(TdvFileExportFilterSet filter, const std::string& dvfFilter, std::vector<int>& formats,
                      std::string& filterText, TDVTextConverter* converter) {
  const std::string converters =
      converter && filter.Contains(ffeOfficeConverters) ? converter->GetExportFilter() : std::string();
  MakeFilter<TdvFileExportFilter>(filter,
                                  {{ffeDVF, dvfFilter},
                                   {ffeRTF, LoadResString(dvrsFilterRTF)},
                                   {ffeTextANSI, LoadResString(dvrsFilterText)},
                                   {ffeHTMLCSS, LoadResString(dvrsFilterHTMLCSS)},
                                   {ffeHTML, LoadResString(dvrsFilterHTML)}},
                                  formats, filterText, converters);
}

void GetExportFilterFormat(const std::vector<int>& formats, int index, TdvFileExportFilter& format,
                           int& converterIndex) {
  GetFormat(formats, index, ffeOfficeConverters, format, converterIndex);
}

}  // namespace quillet
