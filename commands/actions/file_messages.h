#pragma once
// What the user is told when a document is not read or not written: one
// Chinese sentence (UTF-8) that starts with the string table's load or save
// error, names the file or text, says why, and says what was kept.
//
// The reasons are predicates of the thing named: "“a.esf”" + "不存在".
#include <exception>
#include <string>

#include "engine/model/rtf_read_properties.h"
#include "engine/stream/document_fault.h"

namespace quillet {

// A file's name as the messages quote it.
std::string QuotedFileName(const std::string& fileName);

// Why the system refused to read (or write) a file, from its error number.
std::string SystemErrorText(int errorCode, bool writing);
// Why a stored document does not read.
std::string DocumentFaultText(TDocumentFault fault, int errorCode);
// Why reading a stored document raised e: its fault (EDocumentReadError,
// EDecompressionError), the system's refusal of a file, else a document
// whose content does not read.
std::string ReadFailureText(const std::exception& e);
// Why the RTF reader refused a file ("有一个组没有结束").
std::string RTFFailureText(TDVRTFErrorCode code);
// Why writing a file raised e; null: the writer refused the document.
std::string WriteFailureText(const std::exception* e);

// "加载过程中出错：" + subject + reason + "。当前文档没有改变。"
std::string LoadFailedMessage(const std::string& subject, const std::string& reason);
// "保存过程中出错：" + the quoted file + reason + what is kept.
std::string SaveFailedMessage(const std::string& fileName, const std::string& reason);

}  // namespace quillet
