/*
 * Hands each calling thread its own generator, kept between calls.
 */
#include "base/random.h"

namespace kivro {

CrtRandom& threadRandom() {
    thread_local CrtRandom generator;
    return generator;
}

}  // namespace kivro
