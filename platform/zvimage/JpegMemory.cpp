// libjpeg's system memory functions, in place of the library's own (which go straight to malloc
// and free): the large blocks, the whole-picture coefficient buffers of a progressive file (128
// bytes a block of eight by eight pixels: some 70 MB for 24 megapixels, all written once with
// zeros), are kept a short while after a decode and handed to the next one. A fresh block costs
// the system a page fault for every page of it, which took most of a scaled progressive decode:
// several decodes in a row (a folder's thumbnails) now fault their pages once. At most
// kSpareLimit bytes are kept, none longer than kSpareMilliseconds, and
// CZVImage::ReleaseCodecMemory gives them back at once.
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>
#include "ZVImage.h"
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr size_t kSpareLimit = size_t(sizeof(void*) == 8 ? 384 : 128) << 20;
constexpr DWORD kSpareMilliseconds = 3000;
// Blocks from this size on are kept for the next decode; smaller ones come and go.
constexpr size_t kKeptFrom = size_t(1) << 20;
// A kept block serves a request of at least this part of its size.
constexpr size_t kServesFromQuarters = 3;
// Room before each large block for its size, the alignment of malloc kept.
constexpr size_t kHeader = 16;

struct Spare {
    BYTE* block;   // the start of the allocation, its size in front of the part handed out
    DWORD freedAt;
};

struct SparePool {
    std::mutex lock;
    std::vector<Spare> blocks;
    size_t bytes = 0;
};

SparePool& Pool()
{
    static SparePool* pool = new SparePool;   // never destroyed: decodes may run at exit
    return *pool;
}

size_t& SizeOf(BYTE* block)
{
    return *reinterpret_cast<size_t*>(block);
}

// Gives back the blocks kept too long (all with `all`); the caller holds the lock and frees
// what it returns after letting it go.
std::vector<BYTE*> TakeStale(SparePool& pool, bool all)
{
    std::vector<BYTE*> stale;
    const DWORD now = GetTickCount();
    for (size_t i = 0; i < pool.blocks.size();) {
        if (all || now - pool.blocks[i].freedAt > kSpareMilliseconds) {
            pool.bytes -= SizeOf(pool.blocks[i].block);
            stale.push_back(pool.blocks[i].block);
            pool.blocks.erase(pool.blocks.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    return stale;
}

void FreeAll(const std::vector<BYTE*>& blocks)
{
    for (BYTE* block : blocks)
        std::free(block);
}

} // namespace

void CZVImage::ReleaseCodecMemory()
{
    SparePool& pool = Pool();
    std::vector<BYTE*> stale;
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        stale = TakeStale(pool, true);
    }
    FreeAll(stale);
}

struct backing_store_struct;

extern "C" {

void* jpeg_get_small(j_common_ptr, size_t size)
{
    return std::malloc(size);
}

void jpeg_free_small(j_common_ptr, void* object, size_t)
{
    std::free(object);
}

void* jpeg_get_large(j_common_ptr, size_t size)
{
    if (size >= kKeptFrom) {
        SparePool& pool = Pool();
        BYTE* found = nullptr;
        std::vector<BYTE*> stale;
        {
            std::lock_guard<std::mutex> hold(pool.lock);
            stale = TakeStale(pool, false);
            // The smallest kept block that holds the request and is not much larger.
            size_t best = 0;
            for (size_t i = 0; i < pool.blocks.size(); ++i) {
                const size_t room = SizeOf(pool.blocks[i].block);
                if (room >= size && room / 4 * kServesFromQuarters <= size && (!found || room < SizeOf(found))) {
                    found = pool.blocks[i].block;
                    best = i;
                }
            }
            if (found) {
                pool.bytes -= SizeOf(found);
                pool.blocks.erase(pool.blocks.begin() + std::ptrdiff_t(best));
            }
        }
        FreeAll(stale);
        if (found)
            return found + kHeader;
    }
    if (size > SIZE_MAX - kHeader)
        return nullptr;
    BYTE* block = static_cast<BYTE*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    SizeOf(block) = size;
    return block + kHeader;
}

void jpeg_free_large(j_common_ptr, void* object, size_t)
{
    if (!object)
        return;
    BYTE* block = static_cast<BYTE*>(object) - kHeader;
    const size_t size = SizeOf(block);
    if (size >= kKeptFrom && size <= kSpareLimit) {
        SparePool& pool = Pool();
        std::vector<BYTE*> stale;
        {
            std::lock_guard<std::mutex> hold(pool.lock);
            stale = TakeStale(pool, false);
            // The oldest go first to make room.
            while (!pool.blocks.empty() && pool.bytes + size > kSpareLimit) {
                pool.bytes -= SizeOf(pool.blocks.front().block);
                stale.push_back(pool.blocks.front().block);
                pool.blocks.erase(pool.blocks.begin());
            }
            pool.blocks.push_back(Spare{block, GetTickCount()});
            pool.bytes += size;
        }
        FreeAll(stale);
        return;
    }
    std::free(block);
}

// As the library's own: all the memory asked for, within the decoder's limit.
size_t jpeg_mem_available(j_common_ptr cinfo, size_t, size_t maxBytesNeeded, size_t alreadyAllocated)
{
    const long limit = cinfo->mem->max_memory_to_use;
    if (limit <= 0)
        return maxBytesNeeded;
    return size_t(limit) > alreadyAllocated ? size_t(limit) - alreadyAllocated : 0;
}

// No temporary files: a picture beyond the limit is refused.
void jpeg_open_backing_store(j_common_ptr cinfo, backing_store_struct*, long)
{
    ERREXIT(cinfo, JERR_NO_BACKING_STORE);
}

long jpeg_mem_init(j_common_ptr)
{
    return 0;
}

void jpeg_mem_term(j_common_ptr)
{
}

} // extern "C"
