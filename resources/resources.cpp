// The compiled-in artwork lives in the "art" resource of this library.
