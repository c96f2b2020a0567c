// The drop list (CF_HDROP) and a data object that carries one: how a host hands a selection of
// files to the handlers it loads.
//
// A drop list is a memory block (HGLOBAL) laid out as Windows' DROPFILES: the header, then the
// paths one after another, each ended by a NUL, and one more NUL at the end. Paths are bytes;
// a path holding a NUL can't be carried and is refused.
//
// The data object of CreateDropListDataObject answers GetData and QueryGetData for CF_HDROP,
// DVASPECT_CONTENT, TYMED_HGLOBAL (index -1), giving each caller its own copy of the block,
// which the caller frees with ReleaseStgMedium. Another format answers DV_E_FORMATETC, another
// aspect DV_E_DVASPECT, a medium without TYMED_HGLOBAL DV_E_TYMED. The other methods answer
// E_NOTIMPL (advising: OLE_E_ADVISENOTSUPPORTED).
#pragma once

#include <string>
#include <vector>

#include "platform/ShellTypes.h"

namespace mirsek {

class IDataObject;

struct TDropHandle;
using HDROP = TDropHandle*;

struct DROPFILES {
  DWORD pFiles = sizeof(DROPFILES);  // offset of the first path from the block's start
  POINT pt;
  BOOL fNC = 0;
  BOOL fWide = 0;  // always 0: paths are bytes
};

// A drop list block for the paths; null when a path holds a NUL or memory runs out.
HGLOBAL CreateDropList(const std::vector<std::string>& Paths);
inline HDROP DropHandle(HGLOBAL Block) { return reinterpret_cast<HDROP>(Block); }

// Index 0xFFFFFFFF: the number of paths. Otherwise the length of path Index (0 for an index
// past the end); with a Buffer, the path is copied into it, cut to Size - 1 bytes and
// NUL-terminated, and the number of bytes copied is answered.
UINT DragQueryFileA(HDROP Drop, UINT Index, char* Buffer, UINT Size);
// Frees a drop list block (GlobalFree).
void DragFinish(HDROP Drop);
// All paths of a drop list.
std::vector<std::string> DragQueryFiles(HDROP Drop);

// A data object (with one reference for the caller) carrying a drop list of Paths; null when
// a path holds a NUL.
IDataObject* CreateDropListDataObject(const std::vector<std::string>& Paths);

}  // namespace mirsek
