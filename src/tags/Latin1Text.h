#pragma once

// Text that ID3v1 and ID3v2 tags store as Latin-1 is, in old files, often in the code page of the system
// that wrote it (Cyrillic, Greek, Central European). Players of that time read it in the system's own code
// page, and so do we where that code page is not Latin-1's.

namespace veltra {

enum class Latin1TagText { Latin1, AnsiCodePage };

// How Latin-1 tag text is read on a system whose ANSI code page is ansiCodePage.
Latin1TagText Latin1TagTextFor(unsigned ansiCodePage);

// Makes TagLib read Latin-1 ID3v1 and ID3v2 text by that rule for the system's ANSI code page, for the rest
// of the run (TagLib keeps the choice for the whole process), until called again. Windows only (natively
// Latin-1 stays); call at start, before any reading.
void ReadLatin1TagsByCodePage();

}  // namespace veltra
