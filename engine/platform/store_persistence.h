// Makes what was written to the data folder durable. On the desktop a committed write is already
// in the operating system's hands, so this does nothing. In the browser the folder lives in memory
// and is written back to IndexedDB (emscripten's IDBFS, in one IndexedDB transaction, so a tab
// closed at any moment keeps the folder as it was before or after a write-back, never a mixture);
// a write-back asked for while one runs follows it.
//
// Called by PrefsStore after each committed batch; the page also writes back when it is hidden.
#pragma once

namespace eng {

void persistDataFolder();

}  // namespace eng
