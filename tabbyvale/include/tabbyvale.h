/*
 * tabbyvale: keys, signatures and block hashes for Pawmark, with a plain C interface.
 *
 * Formats
 *   - Signatures are Ed25519 (libsodium, detached signatures).
 *   - Keys and signatures are written as base64 text, standard alphabet with '=' padding
 *     (RFC 4648 section 4, no line breaks):
 *       private key = base64 of the 64-byte secret key (32-byte seed followed by the public key), 88 chars;
 *       public key  = base64 of the 32-byte public key, 44 chars;
 *       signature   = base64 of the 64-byte signature, 88 chars.
 *     On input, carriage returns, line feeds, tabs and blanks are skipped, so a key read from a file with
 *     a trailing line break is accepted; anything else that is not base64 makes the key invalid.
 *   - The hash is the SHA-256 of the data text written as 64 lower-case hex digits.
 *
 * Buffers
 *   Every input is a NUL-terminated text (the data text may be empty). Every output is a caller-owned
 *   buffer of at least the capacity given below; the library always leaves a NUL-terminated text in it.
 *   A NULL pointer, an empty key or signature text, or one that does not decode to the right length
 *   gives empty outputs (and false where a boolean is returned), never a crash.
 *
 * Threads
 *   Every function may be called from several threads at once; the library initialises itself once.
 */
#ifndef TABBYVALE_TABBYVALE_H
#define TABBYVALE_TABBYVALE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

#if defined(__GNUC__)
#define TABBYVALE_API __attribute__((visibility("default")))
#else
#define TABBYVALE_API
#endif

/* Output capacities in bytes, including the terminating NUL. */
#define TABBYVALE_PRIVATE_KEY_CAPACITY 2500
#define TABBYVALE_PUBLIC_KEY_CAPACITY 600
#define TABBYVALE_SIGNATURE_CAPACITY 2500
#define TABBYVALE_HASH_CAPACITY 2500
#define TABBYVALE_RESULT_CAPACITY 2500

/* Makes a new key pair and the signature of data made with its private key. */
TABBYVALE_API void GenerateKey(char* privateKeyOut, char* publicKeyOut, const char* data, char* signatureOut);

/* Signs data with the private key; an invalid key gives an empty signature. */
TABBYVALE_API void GetSignature(const char* privateKey, const char* data, char* signatureOut);

/* Writes the lower-case hex SHA-256 of data; false (and an empty text) only when data or hashOut is NULL. */
TABBYVALE_API bool CheckHash(const char* data, char* hashOut);

/*
 * Returns whether signature is a valid signature of data under publicKey. resultOut receives "verified"
 * or "not verified" when both texts decode, and an empty text when a key or signature text is invalid.
 */
TABBYVALE_API bool CheckVerify(const char* publicKey, const char* data, const char* signature,
                               char* resultOut);

/*
 * The same two operations over exactly `length` bytes of data, which need not end with a NUL. Data
 * that holds a NUL byte within its length is refused: GetSignatureBytes leaves an empty signature and
 * CheckVerifyBytes returns false with an empty result. A text signed by GetSignature verifies here
 * with its strlen as the length, and the other way round.
 */
TABBYVALE_API void GetSignatureBytes(const char* privateKey, const char* data, size_t length,
                                     char* signatureOut);
TABBYVALE_API bool CheckVerifyBytes(const char* publicKey, const char* data, size_t length,
                                    const char* signature, char* resultOut);

#ifdef __cplusplus
}
#endif

#endif /* TABBYVALE_TABBYVALE_H */
