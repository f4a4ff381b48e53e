#pragma once

#include <QtGlobal>

#include <functional>
#include <span>

// Reading a few fields of many fixed-size records without copying the whole file: the file is
// mapped into memory and only the wanted bytes of each record are copied out.
namespace pesalibro {

// Bytes [offset, offset + size) of a record.
struct ByteRange
{
    int offset = 0;
    int size = 0;
};

enum class MappedCopy {
    Copied, // every range of every record copied
    Short, // the file holds fewer bytes than asked, found before reading or on the way
    Unmappable, // the file cannot be mapped: read it the ordinary way instead
};

// Hands over the `count` records of `recordSize` bytes from byte `start` of the open regular file
// fd in chunks of at most `chunk` records: the byte ranges `ranges` of each record of a chunk are
// copied into the same places of `out` (chunk * recordSize bytes; its other bytes are left as they
// are), then consume(first, n) is called with the chunk's first record (counted from `start`) and
// its number of records, before the next chunk overwrites out. A file that another program
// shortens while it is read gives Short, never the bus error that touching a page past its new end
// raises: the records consumed so far stay consumed and the process goes on. The ranges must lie
// within a record. Copies may run on several threads at once; an exception thrown by consume
// leaves the function as it came.
MappedCopy copyRecordRanges(int fd, qint64 start, qint64 count, int recordSize, std::span<const ByteRange> ranges,
    char* out, qint64 chunk, const std::function<void(qint64 first, qint64 n)>& consume);

} // namespace pesalibro
