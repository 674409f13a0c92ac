// Puts a record of a size no book of ours holds into a book file, through
// Berkeley DB's own calls, so that tests can see how the readers take it.
#pragma once

#include <db.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "book.h"

// Twelve bytes of data under key in the book at path (which must exist).
inline void put_twelve_byte_record(const std::string &path, const BookKey &key) {
    DB *db = nullptr;
    ASSERT_EQ(db_create(&db, nullptr, 0), 0);
    ASSERT_EQ(db->open(db, nullptr, path.c_str(), nullptr, DB_BTREE, 0, 0664), 0);
    uint8_t key_bytes[BOOK_KEY_BYTES];
    encode_book_key(key, key_bytes);
    uint8_t data_bytes[12] = {100};
    DBT k{}, d{};
    k.data = key_bytes;
    k.size = sizeof key_bytes;
    d.data = data_bytes;
    d.size = sizeof data_bytes;
    EXPECT_EQ(db->put(db, nullptr, &k, &d, 0), 0);
    db->close(db, 0);
}
