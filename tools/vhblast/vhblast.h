/* libvhblast: decodes one PKWARE DCL implode stream from memory into memory. */
#ifndef VHBLAST_H
#define VHBLAST_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define VHBLAST_API __attribute__((visibility("default")))
#else
#define VHBLAST_API
#endif

/* Negative results of vhblast_explode. */
#define VHBLAST_ERR_INPUT_ENDED                                                                    \
    (-1) /* fewer than 2 bytes, or the input ends before end-of-stream */
#define VHBLAST_ERR_LITERAL_MODE (-2) /* first byte is neither 0 nor 1 */
#define VHBLAST_ERR_DICTIONARY (-3)   /* second byte is not 4, 5 or 6 */
#define VHBLAST_ERR_DISTANCE (-4)     /* a copy reaches before the start of the output */
#define VHBLAST_ERR_OUTPUT_FULL (-5)  /* a literal or copy does not fit the output */
#define VHBLAST_ERR_BAD_CODE (-10)    /* a code does not resolve within 13 bits */

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes the complete implode stream in input[0 .. inputSize) into output[0 .. outputCapacity).
 * Returns the number of bytes written once the end-of-stream code is reached, or one of the
 * negative codes above. Bytes written before a failure stay in the output; nothing at or past
 * outputCapacity is written and nothing at or past inputSize is read. Allocates nothing; safe to
 * call from any number of threads at once. */
VHBLAST_API int64_t vhblast_explode(const void* input, size_t inputSize, void* output,
                                    size_t outputCapacity);

#ifdef __cplusplus
}
#endif

#endif /* VHBLAST_H */
