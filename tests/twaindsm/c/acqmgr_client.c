/* A scanning program in plain C99 that uses only sdk/acqmgr.h, as a program
 * we do not write would: it loads the manager by its file name, lists the
 * sources, opens the first, enables it without its user interface, waits for
 * the announced transfer, takes the bitmap, and closes everything.
 * Usage: acqmgr_client LIBRARY  (ACQMGR_SOURCE_ROOT names the sources).
 * Exit status 0 when every step did what the header promises. */
#include <acqmgr.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Post fills these globals. g_message and g_block keep only the last post, and g_posts counts
   every post. */
static uint32_t g_message;
static void *g_block;
static int g_posts;

/* Context is ignored because main sets it to NULL. */
static void Post(void *context, uint32_t message, void *block)
{
    (void)context;
    g_message = message;
    g_block = block;
    ++g_posts;
}

/* Fail returns 1, so main can end with return Fail(...). */
static int Fail(const char *step, unsigned code)
{
    fprintf(stderr, "acqmgr_client: %s failed (%u)\n", step, code);
    return 1;
}

int main(int argc, char **argv)
{
    void *library;
    DSMENTRYPROC entry;
    TW_IDENTITY app, source;
    TW_POSTTARGET target;
    TW_POSTTARGET *window = &target;
    TW_USERINTERFACE ui;
    TW_APPEVENT record;
    TW_EVENT event;
    TW_HANDLE bitmap = NULL;
    TW_DIBHEADER header;
    TW_PENDINGXFERS pending;
    TW_UINT16 rc;
    int sources = 0;

    /* Exactly one argument is accepted, the manager library's path. */
    if (argc != 2) return Fail("usage", 0);
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "acqmgr_client: %s\n", dlerror());
        return Fail("dlopen", 0);
    }
    *(void **)&entry = dlsym(library, "DSM_Entry");
    if (!entry) return Fail("dlsym", 0);

    memset(&app, 0, sizeof app);
    app.Version.MajorNum = 1;
    app.Version.Language = TWLG_ENGLISH_USA;
    app.Version.Country = TWCY_USA;
    strcpy(app.Version.Info, "1.0");
    app.ProtocolMajor = 1;
    app.ProtocolMinor = 7;
    app.SupportedGroups = DG_CONTROL | DG_IMAGE;
    strcpy(app.Manufacturer, "Beispiel");
    strcpy(app.ProductFamily, "Beispiel");
    strcpy(app.ProductName, "C-Programm");
    target.Post = Post;
    target.Context = NULL;

    /* &window passes a TW_POSTTARGET**. The manager must give app a nonzero Id. */
    rc = entry(&app, NULL, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &window);
    if (rc != TWRC_SUCCESS || app.Id == 0) return Fail("MSG_OPENDSM", rc);
    rc = entry(&app, NULL, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source);
    while (rc == TWRC_SUCCESS) {
        printf("%s\n", source.ProductName);
        ++sources;
        rc = entry(&app, NULL, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &source);
    }
    /* The loop has to end with TWRC_ENDOFLIST after at least one source. Any other ending code, or
       no sources at all, counts as failure. */
    if (rc != TWRC_ENDOFLIST || sources == 0) return Fail("enumeration", rc);

    /* Cleared so only the product name picks the source to open. */
    memset(&source, 0, sizeof source);
    strcpy(source.ProductName, "Alpha Scanner");
    rc = entry(&app, NULL, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source);
    if (rc != TWRC_SUCCESS || source.Id == 0) return Fail("MSG_OPENDS", rc);

    memset(&ui, 0, sizeof ui);
    /* With no user interface, the transfer is expected to be announced by exactly one post during
       MSG_ENABLEDS. */
    ui.ShowUI = 0;
    ui.hParent = window;
    rc = entry(&app, &source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
    if (rc != TWRC_SUCCESS || g_posts != 1) return Fail("MSG_ENABLEDS", rc);

    /* The posted message and block are handed back unchanged through MSG_PROCESSEVENT, which must
       report them as the source's MSG_XFERREADY. */
    record.Message = g_message;
    record.Block = g_block;
    event.pEvent = &record;
    event.TWMessage = 0;
    rc = entry(&app, &source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    if (rc != TWRC_DSEVENT || event.TWMessage != MSG_XFERREADY) return Fail("MSG_PROCESSEVENT", rc);

    /* bitmap receives a handle to one memory block holding the DIB, which is released with free
       below. */
    rc = entry(&app, &source, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap);
    if (rc != TWRC_XFERDONE || !bitmap) return Fail("DAT_IMAGENATIVEXFER", rc);
    /* Copying the header out avoids reading through a pointer that may be misaligned. 40 is the
       size of a BITMAPINFOHEADER, and the fixture's image is 4 by 2. */
    memcpy(&header, bitmap, sizeof header);
    if (header.biSize != 40 || header.biWidth != 4 || header.biHeight != 2) return Fail("bitmap", 0);
    free(bitmap);

    rc = entry(&app, &source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    if (rc != TWRC_SUCCESS) return Fail("MSG_ENDXFER", rc);
    /* MSG_RESET is sent only when MSG_ENDXFER reports transfers still pending, and it must leave
       Count at zero. */
    if (pending.Count != 0) {
        rc = entry(&app, &source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        if (rc != TWRC_SUCCESS || pending.Count != 0) return Fail("MSG_RESET", rc);
    }
    rc = entry(&app, &source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    if (rc != TWRC_SUCCESS) return Fail("MSG_DISABLEDS", rc);
    rc = entry(&app, NULL, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source);
    if (rc != TWRC_SUCCESS) return Fail("MSG_CLOSEDS", rc);
    rc = entry(&app, NULL, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &window);
    /* After MSG_CLOSEDSM, app.Id must be back to zero. */
    if (rc != TWRC_SUCCESS || app.Id != 0) return Fail("MSG_CLOSEDSM", rc);
    dlclose(library);
    return 0;
}
