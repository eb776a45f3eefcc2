/* The FreeType modules the browser build keeps: the game draws TrueType faces (DejaVu Sans)
   in grey levels, so the other font formats' drivers, the monochrome, SDF and SVG renderers
   and the PostScript helpers are left out (they were a fifth of the page's code). */

FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
