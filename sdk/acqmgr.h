/* acqmgr.h: the scanner source manager libacqmgr_32.so and its sources.
 *
 * The manager is a TWAIN 1.x data source manager for Linux. An application
 * loads it by file name (dlopen("libacqmgr_32.so")), looks up DSM_Entry and
 * sends it operation triplets (data group DG_, data argument type DAT_,
 * message MSG_). The manager finds the data sources, shared objects named
 * *.ds that export DS_Entry, below its source root: the folder named by the
 * environment variable ACQMGR_SOURCE_ROOT, else the folder "twain" beside
 * the library. It loads a source when it is opened and forwards the
 * application's triplets to it.
 *
 * Layout. Every record below is packed on 2-byte boundaries as the protocol
 * defines it (TW_IDENTITY is 156 bytes); integers are little-endian, texts
 * (TW_STR32) are zero-terminated within their 34 bytes. Pointer-sized members
 * (TW_HANDLE, TW_MEMREF, function pointers) have the platform's size.
 *
 * Calls. DSM_Entry and DS_Entry are plain C calls of the platform's C ABI.
 * Call the manager from the application's user-interface thread. A second
 * call on the same thread while a call runs (from a callback) is refused
 * with TWRC_FAILURE and the condition TWCC_SEQERROR, except a source calling
 * back its application, which goes through. A call from another thread waits
 * until the running call has ended.
 *
 * What replaces window handles and posted window messages:
 * - The application's "window handle" (MSG_OPENDSM's pData, the hParent of
 *   TW_USERINTERFACE) is the address of a TW_POSTTARGET that the application
 *   owns and keeps alive while it is connected. MSG_OPENDSM's pData points to
 *   a variable holding that address; a null address fails the call.
 * - When a source announces MSG_XFERREADY or MSG_CLOSEDSREQ, the manager calls
 *   the target's Post with a message number and an opaque block of 20 bytes.
 *   Post may be called on any thread the source works on: it must only queue
 *   the pair (for example as an event of the application's loop) and return.
 * - The application hands every queued pair back, on its own thread, as a
 *   TW_APPEVENT record through DG_CONTROL/DAT_EVENT/MSG_PROCESSEVENT to the
 *   open source (TW_EVENT.pEvent points to the record). The manager answers
 *   TWRC_DSEVENT with TW_EVENT.TWMessage set to MSG_XFERREADY or
 *   MSG_CLOSEDSREQ, and frees the block. It recognises only blocks it handed
 *   out itself; never read, change or free a block.
 * - Other events of the application's loop may be passed the same way with a
 *   Message of the application's choice and Block null; they go to the
 *   source, which answers TWRC_NOTDSEVENT when they are not its own.
 *
 * Memory. A container of a capability (TW_CAPABILITY.hContainer) is
 * allocated with malloc by whoever fills it and freed with free by the
 * receiver. The native transfer (DG_IMAGE/DAT_IMAGENATIVEXFER/MSG_GET) puts
 * into the TW_HANDLE that pData points to a packed device-independent bitmap
 * allocated by the source with malloc: a TW_DIBHEADER (biSize 40), the colour
 * table (biClrUsed entries, or 2, 16, 256 for 1, 4 and 8 bits when biClrUsed
 * is 0, none for 24 and 32 bits; 4 bytes each: blue, green, red, 0), then the
 * rows bottom-up, each padded to 4 bytes; biCompression 0. The manager checks
 * the header and the block's size before the application sees it: a block
 * the header does not fit is freed and the call fails with TWCC_BUMMER. The
 * application frees the block with free.
 *
 * Sources. A source exports
 *     TW_UINT16 DS_Entry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT,
 *                        TW_UINT16 MSG, TW_MEMREF pData);
 * It answers DG_CONTROL/DAT_IDENTITY/MSG_GET with its identity at any time
 * (also before it is opened, with pOrigin null). Right after loading it the
 * manager sends it DG_CONTROL/DAT_ENTRYPOINT/MSG_SET (pOrigin null) with a
 * TW_ENTRYPOINT holding DSM_Entry,
 * which the source calls with pDest = the application's identity to announce
 * MSG_XFERREADY or MSG_CLOSEDSREQ (pData null). MSG_OPENDS brings the source
 * its own identity with the Id the manager gave it; it uses that identity as
 * pOrigin of its own calls.
 *
 * One file, several devices. A source file that drives several devices (the
 * bridge to SANE offers each SANE device) answers DG_CONTROL/DAT_IDENTITY/
 * MSG_GETFIRST and MSG_GETNEXT with one identity per device (TWRC_ENDOFLIST
 * after the last; pOrigin null); the manager lists each as a source of its own and opens
 * the one chosen by handing its identity (ProductName) to MSG_OPENDS. A
 * source that refuses MSG_GETFIRST drives one device, named by MSG_GET.
 * Product names are unique among all sources: a second source with a name
 * already known is left out.
 *
 * Files. The default source is remembered as "Standardquelle" (the path of
 * its .ds file; for a file of several devices also "Standardgeraet", the
 * device's ProductName) in section [Twain] of acqmgr.ini in the user's configuration
 * folder ($XDG_CONFIG_HOME, else ~/.config); "Debug Mode" there holds the
 * debug flags (1: trace every call into the log, 2: log ignored nested
 * events, 4: keep the log when an application connects, 8: let nested calls
 * through). The identity counter Twain001.Mtx and the log TWAIN.LOG are in
 * the temporary folder ($TMPDIR, else /tmp).
 */
#ifndef ACQMGR_H
#define ACQMGR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int8_t TW_INT8;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint8_t TW_UINT8;
typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
typedef uint16_t TW_BOOL;
typedef void *TW_HANDLE;
typedef void *TW_MEMREF;
typedef char TW_STR32[34];
typedef char TW_STR255[256];

#pragma pack(push, 2)

/* A fixed-point number: Whole + Frac / 65536. */
typedef struct TW_FIX32 {
    TW_INT16 Whole;
    TW_UINT16 Frac;
} TW_FIX32, *pTW_FIX32;

typedef struct TW_FRAME {
    TW_FIX32 Left, Top, Right, Bottom;
} TW_FRAME, *pTW_FRAME;

typedef struct TW_VERSION {
    TW_UINT16 MajorNum;
    TW_UINT16 MinorNum;
    TW_UINT16 Language;
    TW_UINT16 Country;
    TW_STR32 Info;
} TW_VERSION, *pTW_VERSION;

/* 156 bytes: Id 0, Version 4, ProtocolMajor 46, ProtocolMinor 48,
   SupportedGroups 50, Manufacturer 54, ProductFamily 88, ProductName 122. */
typedef struct TW_IDENTITY {
    TW_UINT32 Id;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor;
    TW_UINT16 ProtocolMinor;
    TW_UINT32 SupportedGroups;
    TW_STR32 Manufacturer;
    TW_STR32 ProductFamily;
    TW_STR32 ProductName;
} TW_IDENTITY, *pTW_IDENTITY;

/* DAT_STATUS: the condition of the previous call. */
typedef struct TW_STATUS {
    TW_UINT16 ConditionCode;
    TW_UINT16 Reserved;
} TW_STATUS, *pTW_STATUS;

/* DAT_USERINTERFACE: hParent is the application's TW_POSTTARGET. */
typedef struct TW_USERINTERFACE {
    TW_BOOL ShowUI;
    TW_BOOL ModalUI;
    TW_HANDLE hParent;
} TW_USERINTERFACE, *pTW_USERINTERFACE;

/* DAT_CAPABILITY: hContainer points to one of the four containers below. */
typedef struct TW_CAPABILITY {
    TW_UINT16 Cap;
    TW_UINT16 ConType;
    TW_HANDLE hContainer;
} TW_CAPABILITY, *pTW_CAPABILITY;

/* Containers. Item holds a value of ItemType in its low bytes (a TW_FIX32
   as Whole in the low and Frac in the high 16 bits). */
typedef struct TW_ONEVALUE {
    TW_UINT16 ItemType;
    TW_UINT32 Item;
} TW_ONEVALUE, *pTW_ONEVALUE;

typedef struct TW_RANGE {
    TW_UINT16 ItemType;
    TW_UINT32 MinValue;
    TW_UINT32 MaxValue;
    TW_UINT32 StepSize;
    TW_UINT32 DefaultValue;
    TW_UINT32 CurrentValue;
} TW_RANGE, *pTW_RANGE;

/* NumItems items of ItemType's size follow from ItemList on. */
typedef struct TW_ENUMERATION {
    TW_UINT16 ItemType;
    TW_UINT32 NumItems;
    TW_UINT32 CurrentIndex;
    TW_UINT32 DefaultIndex;
    TW_UINT8 ItemList[1];
} TW_ENUMERATION, *pTW_ENUMERATION;

typedef struct TW_ARRAY {
    TW_UINT16 ItemType;
    TW_UINT32 NumItems;
    TW_UINT8 ItemList[1];
} TW_ARRAY, *pTW_ARRAY;

/* DAT_PENDINGXFERS: the transfers still waiting after MSG_ENDXFER. */
typedef struct TW_PENDINGXFERS {
    TW_UINT16 Count;
    TW_UINT32 Reserved;
} TW_PENDINGXFERS, *pTW_PENDINGXFERS;

/* DAT_IMAGELAYOUT: the scan area in the current units (inches). */
typedef struct TW_IMAGELAYOUT {
    TW_FRAME Frame;
    TW_UINT32 DocumentNumber;
    TW_UINT32 PageNumber;
    TW_UINT32 FrameNumber;
} TW_IMAGELAYOUT, *pTW_IMAGELAYOUT;

/* DAT_IMAGEINFO: what the next transfer will bring. */
typedef struct TW_IMAGEINFO {
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth;
    TW_INT32 ImageLength;
    TW_INT16 SamplesPerPixel;
    TW_INT16 BitsPerSample[8];
    TW_INT16 BitsPerPixel;
    TW_BOOL Planar;
    TW_INT16 PixelType;
    TW_UINT16 Compression;
} TW_IMAGEINFO, *pTW_IMAGEINFO;

/* DAT_EVENT/MSG_PROCESSEVENT: pEvent points to a TW_APPEVENT; the manager
   or the source sets TWMessage. */
typedef struct TW_EVENT {
    TW_MEMREF pEvent;
    TW_UINT16 TWMessage;
} TW_EVENT, *pTW_EVENT;

/* DAT_BRIDGEIDENTITY/MSG_GET: a source's identity and the path of its .ds. */
#define ACQ_PATHMAX 4096
typedef struct TW_BRIDGEIDENTITY {
    TW_IDENTITY Identity;
    char Path[ACQ_PATHMAX];
} TW_BRIDGEIDENTITY, *pTW_BRIDGEIDENTITY;

#pragma pack(pop)

/* The header of a native transfer's bitmap (40 bytes). */
#pragma pack(push, 2)
typedef struct TW_DIBHEADER {
    TW_UINT32 biSize;
    TW_INT32 biWidth;
    TW_INT32 biHeight;       /* positive: rows bottom-up */
    TW_UINT16 biPlanes;      /* 1 */
    TW_UINT16 biBitCount;    /* 1, 4, 8, 24 or 32 */
    TW_UINT32 biCompression; /* 0 */
    TW_UINT32 biSizeImage;   /* bytes of the rows, or 0 */
    TW_INT32 biXPelsPerMeter;
    TW_INT32 biYPelsPerMeter;
    TW_UINT32 biClrUsed;
    TW_UINT32 biClrImportant;
} TW_DIBHEADER, *pTW_DIBHEADER;
#pragma pack(pop)

/* What stands for a window of the application (see the opening comment). */
typedef struct TW_POSTTARGET {
    void (*Post)(void *Context, uint32_t Message, void *Block);
    void *Context;
} TW_POSTTARGET, *pTW_POSTTARGET;

/* An event of the application handed back through MSG_PROCESSEVENT. */
typedef struct TW_APPEVENT {
    uint32_t Message;
    void *Block;
} TW_APPEVENT, *pTW_APPEVENT;

typedef TW_UINT16 (*DSMENTRYPROC)(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG,
                                  TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData);
typedef TW_UINT16 (*DSENTRYPROC)(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT,
                                 TW_UINT16 MSG, TW_MEMREF pData);

/* DAT_ENTRYPOINT/MSG_SET, sent by the manager to a source it has loaded. */
typedef struct TW_ENTRYPOINT {
    TW_UINT32 Size; /* sizeof(TW_ENTRYPOINT) */
    DSMENTRYPROC DSM_Entry;
} TW_ENTRYPOINT, *pTW_ENTRYPOINT;

/* The manager's entry: pDest null addresses the manager itself. */
TW_UINT16 DSM_Entry(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT,
                    TW_UINT16 MSG, TW_MEMREF pData);

/* The message functions of the manager's dialogs ("Quelle wählen", the
   information box, the credits box) and the key hook of the select dialog.
   The dialogs call them for their messages (ACQ_WM_…, ACQ_ID_…); a caller
   may send them messages too. A Dialog that is not one of the manager's open
   dialogs is ignored: the result is 0. */
intptr_t ChooseDlgProc(void *Dialog, uint32_t Message, uintptr_t wParam, intptr_t lParam);
intptr_t AboutDlgProc(void *Dialog, uint32_t Message, uintptr_t wParam, intptr_t lParam);
intptr_t WGDlgProc(void *Dialog, uint32_t Message, uintptr_t wParam, intptr_t lParam);
/* Code ACQ_HC_ACTION with wParam ACQ_WM_KEYDOWN and lParam ACQ_VK_F1 while
   the select dialog is open shows the information box of its selection;
   returns 1 when it handled the key, else 0. */
intptr_t InfoHook(int32_t Code, uintptr_t wParam, intptr_t lParam);

/* Messages and control identifiers of the dialog functions. */
#define ACQ_WM_DESTROY 0x0002
#define ACQ_WM_CLOSE 0x0010
#define ACQ_WM_KEYDOWN 0x0100
#define ACQ_WM_INITDIALOG 0x0110
#define ACQ_WM_COMMAND 0x0111 /* wParam: the control identifier */
#define ACQ_WM_USER_FILL 0x0401 /* WM_USER + 1: fill the list */
#define ACQ_ID_OK 1
#define ACQ_ID_CANCEL 2
#define ACQ_ID_LIST 100   /* wParam ACQ_ID_LIST | (ACQ_LBN_DBLCLK << 16): double click */
#define ACQ_ID_INFO 101
#define ACQ_LBN_DBLCLK 2
#define ACQ_HC_ACTION 0
#define ACQ_VK_F1 0x70

/* Data groups. */
#define DG_CONTROL 0x0001L
#define DG_IMAGE 0x0002L

/* Data argument types. */
#define DAT_NULL 0x0000
#define DAT_CAPABILITY 0x0001
#define DAT_EVENT 0x0002
#define DAT_IDENTITY 0x0003
#define DAT_PARENT 0x0004
#define DAT_PENDINGXFERS 0x0005
#define DAT_SETUPMEMXFER 0x0006
#define DAT_SETUPFILEXFER 0x0007
#define DAT_STATUS 0x0008
#define DAT_USERINTERFACE 0x0009
#define DAT_XFERGROUP 0x000a
#define DAT_BRIDGEIDENTITY 0x000b
#define DAT_ENTRYPOINT 0x0403
#define DAT_IMAGEINFO 0x0101
#define DAT_IMAGELAYOUT 0x0102
#define DAT_IMAGEMEMXFER 0x0103
#define DAT_IMAGENATIVEXFER 0x0104
#define DAT_IMAGEFILEXFER 0x0105

/* Messages. */
#define MSG_GET 0x0001
#define MSG_GETCURRENT 0x0002
#define MSG_GETDEFAULT 0x0003
#define MSG_GETFIRST 0x0004
#define MSG_GETNEXT 0x0005
#define MSG_SET 0x0006
#define MSG_RESET 0x0007
#define MSG_QUERYSUPPORT 0x0008
#define MSG_XFERREADY 0x0101
#define MSG_CLOSEDSREQ 0x0102
#define MSG_CLOSEDSOK 0x0103
#define MSG_CHECKSTATUS 0x0201
#define MSG_OPENDSM 0x0301
#define MSG_CLOSEDSM 0x0302
#define MSG_OPENDS 0x0401
#define MSG_CLOSEDS 0x0402
#define MSG_USERSELECT 0x0403
#define MSG_DISABLEDS 0x0501
#define MSG_ENABLEDS 0x0502
#define MSG_ENABLEDSUIONLY 0x0503
#define MSG_PROCESSEVENT 0x0601
#define MSG_ENDXFER 0x0701

/* Return codes. */
#define TWRC_SUCCESS 0
#define TWRC_FAILURE 1
#define TWRC_CHECKSTATUS 2
#define TWRC_CANCEL 3
#define TWRC_DSEVENT 4
#define TWRC_NOTDSEVENT 5
#define TWRC_XFERDONE 6
#define TWRC_ENDOFLIST 7

/* Condition codes (DAT_STATUS). */
#define TWCC_SUCCESS 0
#define TWCC_BUMMER 1
#define TWCC_LOWMEMORY 2
#define TWCC_NODS 3
#define TWCC_MAXCONNECTIONS 4
#define TWCC_OPERATIONERROR 5
#define TWCC_BADCAP 6
#define TWCC_BADPROTOCOL 9
#define TWCC_BADVALUE 10
#define TWCC_SEQERROR 11
#define TWCC_BADDEST 12
#define TWCC_CAPUNSUPPORTED 13
#define TWCC_CAPBADOPERATION 14
#define TWCC_CAPSEQERROR 15
#define TWCC_DENIED 16
#define TWCC_FILEEXISTS 17
#define TWCC_FILENOTFOUND 18
#define TWCC_NOTEMPTY 19
#define TWCC_PAPERJAM 20
#define TWCC_PAPERDOUBLEFEED 21

/* Container types. */
#define TWON_ARRAY 3
#define TWON_ENUMERATION 4
#define TWON_ONEVALUE 5
#define TWON_RANGE 6
#define TWON_DONTCARE16 0xffff

/* Item types. */
#define TWTY_INT8 0x0000
#define TWTY_INT16 0x0001
#define TWTY_INT32 0x0002
#define TWTY_UINT8 0x0003
#define TWTY_UINT16 0x0004
#define TWTY_UINT32 0x0005
#define TWTY_BOOL 0x0006
#define TWTY_FIX32 0x0007
#define TWTY_FRAME 0x0008
#define TWTY_STR32 0x0009

/* Capabilities. */
#define CAP_XFERCOUNT 0x0001
#define ICAP_COMPRESSION 0x0100
#define ICAP_PIXELTYPE 0x0101
#define ICAP_UNITS 0x0102
#define ICAP_XFERMECH 0x0103
#define CAP_SUPPORTEDCAPS 0x1005
#define CAP_INDICATORS 0x100b
#define CAP_UICONTROLLABLE 0x100e
#define ICAP_PHYSICALWIDTH 0x1111
#define ICAP_PHYSICALHEIGHT 0x1112
#define ICAP_XNATIVERESOLUTION 0x1116
#define ICAP_YNATIVERESOLUTION 0x1117
#define ICAP_XRESOLUTION 0x1118
#define ICAP_YRESOLUTION 0x1119

/* Values of ICAP_PIXELTYPE, ICAP_XFERMECH and ICAP_UNITS. */
#define TWPT_BW 0
#define TWPT_GRAY 1
#define TWPT_RGB 2
#define TWSX_NATIVE 0
#define TWSX_FILE 1
#define TWSX_MEMORY 2
#define TWUN_INCHES 0

/* Languages and countries of TW_VERSION. */
#define TWLG_ENGLISH_USA 13
#define TWCY_GERMANY 49
#define TWCY_USA 1

#ifdef __cplusplus
}
#endif

#endif
