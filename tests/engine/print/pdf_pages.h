#pragma once
// The words of each page of a PDF file, read with pdftotext (poppler-utils),
// for the tests that print real PDF files.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quillet::test {

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// A poppler tool (pdftotext, pdftoppm, pdfimages) the test reads PDF files
// with: missing, the test is skipped, except under CI, where it fails.
#define QUILLET_REQUIRE_POPPLER_TOOL(tool)                                   \
  if (QStandardPaths::findExecutable(tool).isEmpty()) {                      \
    if (::quillet::test::InCi()) FAIL() << tool " (poppler-utils) is missing"; \
    GTEST_SKIP() << tool " (poppler-utils) is not installed";                \
  }

// The words of each page of a PDF file.
inline std::vector<std::vector<std::string>> PdfPages(const QString& file) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("pdftotext"), {file, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  const std::string text = p.readAllStandardOutput().toStdString();
  std::vector<std::vector<std::string>> pages;
  std::stringstream all(text);
  std::string page;
  // pdftotext ends every page with a form feed.
  while (std::getline(all, page, '\f')) {
    std::stringstream words(page);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    pages.push_back(w);
  }
  if (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// A word of a PDF page and its box in points from the page's top-left
// corner, as pdftotext -bbox reports it.
struct PdfWordBox {
  std::string Text;
  double Left, Top, Right, Bottom;
};

// The words of each page with their boxes.
inline std::vector<std::vector<PdfWordBox>> PdfWordBoxes(const QString& file) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", file, "-"});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  const QString xml = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<std::vector<PdfWordBox>> pages;
  static const QRegularExpression item(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = item.globalMatch(xml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith("<page")) {
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) continue;
    pages.back().push_back({m.captured(5).replace("&amp;", "&").toStdString(), m.captured(1).toDouble(),
                            m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return pages;
}

// The size of each page of a PDF file in points, as pdfinfo reports it.
inline std::vector<std::pair<double, double>> PdfPageSizes(const QString& file) {
  QProcess p;
  p.start(QStandardPaths::findExecutable("pdfinfo"), {"-f", "1", "-l", "100000", file});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  std::vector<std::pair<double, double>> sizes;
  std::stringstream lines(p.readAllStandardOutput().toStdString());
  // "Page    1 size: 841.89 x 595.276 pts (A4)"
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" size: ");
    if (!line.starts_with("Page ") || at == std::string::npos) continue;
    std::stringstream size(line.substr(at + 7));
    double width = 0, height = 0;
    std::string times;
    if (size >> width >> times >> height) sizes.emplace_back(width, height);
  }
  return sizes;
}

}  // namespace quillet::test
