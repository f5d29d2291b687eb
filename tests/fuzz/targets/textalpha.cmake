pvx_fuzz(textalpha DEPS pvx_filetrans)
