#pragma once
// The framework's classes by name, for headers that only pass them around.

class CArchive;
class CArchiveException;
class CCmdTarget;
class CCmdUI;
class CException;
class CFile;
class CFileException;
class CMemFile;
class CObArray;
class CObject;
class CPoint;
class CPtrArray;
class CPtrList;
class CRect;
class CSize;
class CMapStringToPtr;
class CMapStringToString;
struct CRuntimeClass;
struct AFX_CMDHANDLERINFO;
struct AFX_MSGMAP;
struct AFX_MSGMAP_ENTRY;
