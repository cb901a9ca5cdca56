# Cross build for 64-bit Arm Linux with Debian's g++-aarch64-linux-gnu. Programs are linked
# statically, so qemu-aarch64-static runs them without an Arm system root. The dependencies that
# scripts/setup builds for this processor live in their own prefix (VH_DEPS_PREFIX).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VH_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VH_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VH_CROSS_TRIPLE}-g++)

set(VH_DEPS_PREFIX "/opt/varnhold-deps/${VH_CROSS_TRIPLE}" CACHE PATH "Prefix of the dependencies built by scripts/setup")
set(CMAKE_FIND_ROOT_PATH "/usr/${VH_CROSS_TRIPLE}" "${VH_DEPS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
find_program(VH_CROSS_EMULATOR qemu-aarch64-static)
if(VH_CROSS_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${VH_CROSS_EMULATOR}")
endif()
