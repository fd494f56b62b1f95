# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# SDL and SDL_image for the web from Debian's sources, compiled file by file as emscripten's own
# recipe does (SDL's header picks its emscripten configuration by itself): no configure step,
# whose hundreds of checks each cost a full emscripten link.
#   make -f sdl-web.mk SDL=<SDL source> IMAGE=<SDL_image source> OUT=<prefix> -j2
SDL_DIRS := . atomic audio audio/emscripten audio/dummy audio/disk cpuinfo dynapi events file \
  filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual libm \
  loadso/dlopen locale locale/emscripten main/dummy misc misc/emscripten power power/emscripten \
  render render/software render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer \
  timer/unix video video/emscripten video/dummy video/yuv2rgb
SDL_SRCS := $(foreach d,$(SDL_DIRS),$(wildcard $(SDL)/src/$(d)/*.c))
# Every image format file: IMG.c names them all; those not asked for compile to stubs.
IMAGE_SRCS := $(filter-out %/IMG_WIC.c,$(wildcard $(IMAGE)/IMG*.c))
OBJ := $(OUT)/obj
SDL_OBJS := $(patsubst $(SDL)/src/%.c,$(OBJ)/sdl/%.o,$(SDL_SRCS))
IMAGE_OBJS := $(patsubst $(IMAGE)/%.c,$(OBJ)/image/%.o,$(IMAGE_SRCS))
CC := ccache emcc
CFLAGS := -O2 -w -I$(SDL)/include

all: $(OUT)/lib/libSDL2.a $(OUT)/lib/libSDL2_image.a

$(OBJ)/sdl/%.o: $(SDL)/src/%.c
	@mkdir -p $(dir $@)
	$(CC) $(CFLAGS) -c $< -o $@

# PNG only, read by the stb_image and written by the miniz that SDL_image carries.
$(OBJ)/image/%.o: $(IMAGE)/%.c
	@mkdir -p $(dir $@)
	$(CC) $(CFLAGS) -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 -I$(IMAGE) -c $< -o $@

$(OUT)/lib/libSDL2.a: $(SDL_OBJS)
	@mkdir -p $(dir $@) $(OUT)/include/SDL2
	cp $(SDL)/include/*.h $(OUT)/include/SDL2/
	rm -f $@ && emar rcs $@ $^

$(OUT)/lib/libSDL2_image.a: $(IMAGE_OBJS) $(OUT)/lib/libSDL2.a
	cp $(IMAGE)/SDL_image.h $(OUT)/include/SDL2/
	rm -f $@ && emar rcs $@ $(IMAGE_OBJS)
