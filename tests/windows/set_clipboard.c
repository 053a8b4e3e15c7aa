// Puts its argument on the clipboard as text. The window's test under Wine pastes paths
// with Japanese characters and emoji into the file dialogs this way: xdotool cannot type
// them there.
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        fputs("usage: set_clipboard TEXT\n", stderr);
        return 2;
    }
    const size_t bytes = (wcslen(argv[1]) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) {
        fputs("set_clipboard: out of memory\n", stderr);
        return 1;
    }
    memcpy(GlobalLock(memory), argv[1], bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(NULL)) {
        fprintf(stderr, "set_clipboard: cannot open the clipboard (error %lu)\n", GetLastError());
        return 1;
    }
    EmptyClipboard();
    // The clipboard owns the memory from here on.
    const BOOL set = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
    CloseClipboard();
    if (!set) {
        fprintf(stderr, "set_clipboard: cannot set the text (error %lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
