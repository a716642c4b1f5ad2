// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cache of values by key that holds at most a given number of bytes, the least recently used
// values going first. The thumbnail grid keeps its drawn pictures in one: a file of thousands of
// bitmaps scrolled from top to bottom must not keep every one of them.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {

template <typename Key, typename Value> class ByteBoundedCache {
public:
    explicit ByteBoundedCache(std::size_t limitBytes) : limit_(limitBytes) {}

    std::size_t Limit() const { return limit_; }
    std::size_t Bytes() const { return bytes_; }
    std::size_t Count() const { return index_.size(); }

    // The value under `key`, now the most recently used; null when there is none.
    const Value* Find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return nullptr;
        }
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->value;
    }

    // Puts `value`, said to take `bytes`, under `key` (in place of one there), then lets the
    // least recently used others go until the cache is within its limit again. The value just
    // put stays even when it alone is over the limit: it is the one about to be drawn. The
    // pointer is good until the next Put, Erase or Clear.
    const Value* Put(const Key& key, Value value, std::size_t bytes) {
        Erase(key);
        order_.push_front(Entry{key, std::move(value), bytes});
        index_.emplace(key, order_.begin());
        bytes_ += bytes;
        while (bytes_ > limit_ && order_.size() > 1) {
            Drop(std::prev(order_.end()));
        }
        return &order_.front().value;
    }

    void Erase(const Key& key) {
        const auto found = index_.find(key);
        if (found != index_.end()) {
            Drop(found->second);
        }
    }

    void Clear() {
        order_.clear();
        index_.clear();
        bytes_ = 0;
    }

    // The keys from the most recently used to the least.
    std::vector<Key> KeysByUse() const {
        std::vector<Key> keys;
        keys.reserve(order_.size());
        for (const Entry& entry : order_) {
            keys.push_back(entry.key);
        }
        return keys;
    }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t bytes = 0;
    };
    using Position = typename std::list<Entry>::iterator;

    std::size_t limit_;
    std::size_t bytes_ = 0;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<Key, Position> index_;

    void Drop(Position position) {
        bytes_ -= position->bytes;
        index_.erase(position->key);
        order_.erase(position);
    }
};

} // namespace quorvel
