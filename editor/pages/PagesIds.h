#pragma once
// Resource numbers of the page maker's library.
#define IDB_PAGE_PLACEHOLDER 558
