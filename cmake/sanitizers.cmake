# A build with AddressSanitizer and UndefinedBehaviorSanitizer, for hunting memory
# errors the ordinary build lets pass:
#   cmake -S . -B build-asan -G Ninja -DKORVANE_SANITIZE=ON
# The optimised build type keeps it fast enough to run the whole suite.
option(KORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined -fno-sanitize=vptr)
    add_link_options(-fsanitize=address,undefined)
    # Tests give the code more time where it runs several times slower.
    add_compile_definitions(KORVANE_SANITIZE)
    message(STATUS "Building with AddressSanitizer and UndefinedBehaviorSanitizer")
endif()
