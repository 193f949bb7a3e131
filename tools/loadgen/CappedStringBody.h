#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace PawmarkLoad {

// A Beast body for replies that keeps only their first keep bytes and drops the rest as it arrives:
// a player that needs one member at the front of a reply of megabytes (the newest block hash of a
// heartbeat) or none of it (a shop list it does not read this time) neither allocates nor copies the
// bytes it would throw away. The reply is still received in full and its size counted.
struct CappedStringBody {
    struct value_type {
        std::string text;
        size_t keep = std::numeric_limits<size_t>::max();
    };

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(boost::beast::http::header<isRequest, Fields>&, value_type& body) : _body(body) {}

        void init(const boost::optional<std::uint64_t>& length, boost::beast::error_code& error) {
            if (length) _body.text.reserve(static_cast<size_t>(std::min<std::uint64_t>(*length, _body.keep)));
            error = {};
        }

        template <class ConstBufferSequence>
        size_t put(const ConstBufferSequence& buffers, boost::beast::error_code& error) {
            size_t taken = 0;
            for (auto it = boost::asio::buffer_sequence_begin(buffers);
                 it != boost::asio::buffer_sequence_end(buffers); ++it) {
                const boost::asio::const_buffer buffer = *it;
                const size_t room = _body.keep - std::min(_body.keep, _body.text.size());
                _body.text.append(static_cast<const char*>(buffer.data()), std::min(room, buffer.size()));
                taken += buffer.size();
            }
            error = {};
            return taken;
        }

        void finish(boost::beast::error_code& error) { error = {}; }

    private:
        value_type& _body;
    };
};

}  // namespace PawmarkLoad
