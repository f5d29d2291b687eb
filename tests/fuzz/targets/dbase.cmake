pvx_fuzz(dbase DEPS pvx_filetrans)
