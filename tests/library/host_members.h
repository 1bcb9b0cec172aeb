#pragma once
// Every member of the control as a host calls it, with arguments that
// succeed on a control that holds the example document and names a record
// that exists, and what each needs: whether it changes the document or its
// state (refused while a load or save waits) and whether it acts on the
// control's window. The careless-host tests run the whole table.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QString>
#include <afxQuillet/afx_form.h>
#include <functional>
#include <vector>

namespace quillet::test {

inline QString ExampleDocument() {
  QFile file(QStringLiteral(QUILLET_EXAMPLE_DOCUMENT));
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

// A small bitmap file as the host hands seals over: run-length hexadecimal
// text, each byte followed by how often it repeats.
inline QString SealText() {
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  QString text;
  for (qsizetype i = 0; i < bytes.size();) {
    qsizetype n = 1;
    while (i + n < bytes.size() && bytes[i + n] == bytes[i] && n < 255) ++n;
    text += QStringLiteral("%1%2").arg(static_cast<uint8_t>(bytes[i]), 2, 16, QChar('0')).arg(n, 2, 16, QChar('0'));
    i += n;
  }
  return text.toUpper();
}

enum class TMemberKind {
  Reads,    // reads, or sets the control's own plain property
  Window,   // reads or sets the control's window
  Changes,  // changes the document, its state or the database names, or waits for the database
};

struct THostMember {
  const char* name;
  TMemberKind kind;
  std::function<void(TafxForm&)> call;
};

// In an order that works from start to end: the cell is filled and cleared
// before it is made read-only, the seal is given before it is placed.
inline std::vector<THostMember> HostMembers(const QString& document, const QString& seal, const QString& table,
                                            const QString& field, const QString& key, const QString& id,
                                            const QString& store) {
  using K = TMemberKind;
  return {
      {"Widget", K::Reads, [](TafxForm& c) { c.Widget(); }},
      {"Visible", K::Window, [](TafxForm& c) { c.Visible(); }},
      {"SetVisible", K::Window, [](TafxForm& c) { c.SetVisible(true); }},
      {"AutoScroll", K::Reads, [](TafxForm& c) { c.AutoScroll(); }},
      {"SetAutoScroll", K::Reads, [](TafxForm& c) { c.SetAutoScroll(true); }},
      {"AutoSize", K::Reads, [](TafxForm& c) { c.AutoSize(); }},
      {"SetAutoSize", K::Reads, [](TafxForm& c) { c.SetAutoSize(true); }},
      {"AxBorderStyle", K::Reads, [](TafxForm& c) { c.AxBorderStyle(); }},
      {"SetAxBorderStyle", K::Reads, [](TafxForm& c) { c.SetAxBorderStyle(afbSingle); }},
      {"Caption", K::Reads, [](TafxForm& c) { c.Caption(); }},
      {"SetCaption", K::Reads, [](TafxForm& c) { c.SetCaption(QStringLiteral("公文")); }},
      {"Color", K::Reads, [](TafxForm& c) { c.Color(); }},
      {"SetColor", K::Reads, [](TafxForm& c) { c.SetColor(0x00FF00); }},
      {"Font", K::Reads, [](TafxForm& c) { c.Font(); }},
      {"SetFont", K::Reads, [](TafxForm& c) { c.SetFont(TFont{}); }},
      {"KeyPreview", K::Reads, [](TafxForm& c) { c.KeyPreview(); }},
      {"SetKeyPreview", K::Reads, [](TafxForm& c) { c.SetKeyPreview(true); }},
      {"PixelsPerInch", K::Reads, [](TafxForm& c) { c.PixelsPerInch(); }},
      {"SetPixelsPerInch", K::Reads, [](TafxForm& c) { c.SetPixelsPerInch(120); }},
      {"PrintScale", K::Reads, [](TafxForm& c) { c.PrintScale(); }},
      {"SetPrintScale", K::Reads, [](TafxForm& c) { c.SetPrintScale(poPrintToFit); }},
      {"Scaled", K::Reads, [](TafxForm& c) { c.Scaled(); }},
      {"SetScaled", K::Reads, [](TafxForm& c) { c.SetScaled(false); }},
      {"Active", K::Window, [](TafxForm& c) { c.Active(); }},
      {"DropTarget", K::Reads, [](TafxForm& c) { c.DropTarget(); }},
      {"SetDropTarget", K::Reads, [](TafxForm& c) { c.SetDropTarget(true); }},
      {"HelpFile", K::Reads, [](TafxForm& c) { c.HelpFile(); }},
      {"SetHelpFile", K::Reads, [](TafxForm& c) { c.SetHelpFile(QStringLiteral("help.chm")); }},
      {"DoubleBuffered", K::Reads, [](TafxForm& c) { c.DoubleBuffered(); }},
      {"SetDoubleBuffered", K::Reads, [](TafxForm& c) { c.SetDoubleBuffered(true); }},
      {"AlignDisabled", K::Reads, [](TafxForm& c) { c.AlignDisabled(); }},
      {"VisibleDockClientCount", K::Reads, [](TafxForm& c) { c.VisibleDockClientCount(); }},
      {"Enabled", K::Window, [](TafxForm& c) { c.Enabled(); }},
      {"SetEnabled", K::Window, [](TafxForm& c) { c.SetEnabled(true); }},
      {"Cursor", K::Reads, [](TafxForm& c) { c.Cursor(); }},
      {"SetCursor", K::Reads, [](TafxForm& c) { c.SetCursor(-4); }},
      {"HelpType", K::Reads, [](TafxForm& c) { c.HelpType(); }},
      {"SetHelpType", K::Reads, [](TafxForm& c) { c.SetHelpType(htKeyword); }},
      {"HelpKeyword", K::Reads, [](TafxForm& c) { c.HelpKeyword(); }},
      {"SetHelpKeyword", K::Reads, [](TafxForm& c) { c.SetHelpKeyword(QStringLiteral("审阅")); }},
      {"Width", K::Window, [](TafxForm& c) { c.Width(); }},
      {"Height", K::Window, [](TafxForm& c) { c.Height(); }},
      {"SetBorderSize", K::Window, [](TafxForm& c) { c.SetBorderSize(300, 400); }},
      {"ReadOnly", K::Reads, [](TafxForm& c) { c.ReadOnly(); }},
      {"SetReadOnly", K::Changes, [](TafxForm& c) { c.SetReadOnly(false); }},
      {"ComputerName", K::Reads, [](TafxForm& c) { c.ComputerName(); }},
      {"SetComputerName", K::Changes, [](TafxForm& c) { c.SetComputerName(QString()); }},
      {"ServerName", K::Reads, [](TafxForm& c) { c.ServerName(); }},
      {"SetServerName", K::Changes, [store](TafxForm& c) { c.SetServerName(store); }},
      {"TableName", K::Reads, [](TafxForm& c) { c.TableName(); }},
      {"SetTableName", K::Changes, [table](TafxForm& c) { c.SetTableName(table); }},
      {"FieldName", K::Reads, [](TafxForm& c) { c.FieldName(); }},
      {"SetFieldName", K::Changes, [field](TafxForm& c) { c.SetFieldName(field); }},
      {"IDName", K::Reads, [](TafxForm& c) { c.IDName(); }},
      {"SetIDName", K::Changes, [key](TafxForm& c) { c.SetIDName(key); }},
      {"IDValue", K::Reads, [](TafxForm& c) { c.IDValue(); }},
      {"SetIDValue", K::Changes, [id](TafxForm& c) { c.SetIDValue(id); }},
      {"IsStartTrace", K::Reads, [](TafxForm& c) { c.IsStartTrace(); }},
      {"SetIsStartTrace", K::Changes, [](TafxForm& c) { c.SetIsStartTrace(false); }},
      {"AcceptChange", K::Reads, [](TafxForm& c) { c.AcceptChange(); }},
      {"SetAcceptChange", K::Reads, [](TafxForm& c) { c.SetAcceptChange(true); }},
      {"Connected", K::Reads, [](TafxForm& c) { c.Connected(); }},
      {"Connect", K::Reads, [](TafxForm& c) { c.Connect(); }},
      {"UserName", K::Reads, [](TafxForm& c) { c.UserName(); }},
      {"SetUserName", K::Changes, [](TafxForm& c) { c.SetUserName(QStringLiteral("张三")); }},
      {"isPostil", K::Reads, [](TafxForm& c) { c.isPostil(); }},
      {"BmpsID", K::Reads, [](TafxForm& c) { c.BmpsID(); }},
      {"ConnectToServer", K::Changes, [](TafxForm& c) { c.ConnectToServer(); }},
      {"LoadFromDB", K::Changes, [](TafxForm& c) { c.LoadFromDB(); }},
      {"UpdateToDB", K::Changes, [](TafxForm& c) { c.UpdateToDB(); }},
      {"GetAsciiData", K::Changes, [](TafxForm& c) { c.GetAsciiData(); }},
      {"PutAsciiData", K::Changes, [document](TafxForm& c) { c.PutAsciiData(document); }},
      {"InsertAsciiData", K::Changes, [document](TafxForm& c) { c.InsertAsciiData(document); }},
      {"InsertAsciiDataAtFirst", K::Changes, [document](TafxForm& c) { c.InsertAsciiDataAtFirst(document); }},
      {"ExportToText", K::Changes, [](TafxForm& c) { c.ExportToText(); }},
      {"GetTableContent", K::Reads, [](TafxForm& c) { c.GetTableContent(1, 1, 0); }},
      {"InsertTableContent", K::Changes, [](TafxForm& c) { c.InsertTableContent(QStringLiteral("甲"), 1, 1, 0); }},
      {"ClearTableCell", K::Changes, [](TafxForm& c) { c.ClearTableCell(1, 1, 0); }},
      {"SetTableCellReadOnly", K::Changes, [](TafxForm& c) { c.SetTableCellReadOnly(1, 1, 0); }},
      {"StartTrace", K::Changes, [](TafxForm& c) { c.StartTrace(); }},
      {"StopTrace", K::Changes, [](TafxForm& c) { c.StopTrace(); }},
      {"DVMenuControl", K::Changes, [](TafxForm& c) { c.DVMenuControl(QStringLiteral("FilePrint"), true, true); }},
      {"CanPostil", K::Changes, [](TafxForm& c) { c.CanPostil(true); }},
      {"StartPostil", K::Changes, [](TafxForm& c) { c.StartPostil(); }},
      {"StopPostil", K::Changes, [](TafxForm& c) { c.StopPostil(); }},
      {"PutBmp", K::Changes, [seal](TafxForm& c) { c.PutBmp(QStringLiteral("seal"), seal); }},
      {"AddTuZhang", K::Changes, [](TafxForm& c) { c.AddTuZhang(QStringLiteral("seal")); }},
      {"ClearPostil", K::Changes, [](TafxForm& c) { c.ClearPostil(); }},
      {"KeyPress", K::Reads, [](TafxForm& c) { c.KeyPress('a'); }},
  };
}

}  // namespace quillet::test
